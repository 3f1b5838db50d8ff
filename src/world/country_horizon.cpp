#include "world/country_horizon.h"

#include <algorithm>
#include <cmath>

#include "platform/render/mesh_builder.h"
#include "platform/render/model_library.h"
#include "world/forest_layout.h"
#include "world/world_random.h"

namespace tarmac {

using engine::Color;
using engine::Mat4;
using engine::Vec3;

namespace {

constexpr float PI = 3.14159265f;
constexpr int RINGS = 4;
constexpr int SEGMENTS = 14;
// The rim sinks just under the fields, so no seam shows where hill meets field.
constexpr float RIM_Y = -0.3f;
// Where the fields' surface is (the country's land, just under the roads).
constexpr float FIELDS_Y = -0.05f;

const Color GRASS[] = {{0.3f, 0.47f, 0.22f, 1}, {0.36f, 0.5f, 0.24f, 1}, {0.42f, 0.52f, 0.26f, 1}, {0.28f, 0.42f, 0.24f, 1}};

struct Hill {
  Vec3 centre;
  float yaw;       // radians; the long axis runs along the zone's edge
  float halfLong;  // m
  float halfWide;  // m
  float height;    // m
};

float Profile(const Hill& h, float r) { return RIM_Y + (h.height - RIM_Y) * (0.5f + 0.5f * std::cos(PI * r)); }

Vec3 HillPoint(const Hill& h, float r, float angle, float bump) {
  const float lx = h.halfLong * r * std::cos(angle), lz = h.halfWide * r * std::sin(angle);
  const float c = std::cos(h.yaw), s = std::sin(h.yaw);
  return h.centre + Vec3(lx * c - lz * s, Profile(h, r) * bump, lx * s + lz * c);
}

// Points `d` out from a zone's edge, every `step` metres round it, with the edge's direction.
struct EdgeSpot {
  Vec3 at;
  float yaw;
};
std::vector<EdgeSpot> SpotsAround(const ZoneFile& z, float d, float step) {
  std::vector<EdgeSpot> out;
  auto side = [&](Vec3 a, Vec3 b, float yaw) {
    const float len = glm::length(b - a);
    for (float t = step * 0.5f; t < len; t += step) out.push_back({a + (b - a) * (t / len), yaw});
  };
  side({z.minX - d, 0, z.minZ - d}, {z.maxX + d, 0, z.minZ - d}, 0);
  side({z.maxX + d, 0, z.minZ - d}, {z.maxX + d, 0, z.maxZ + d}, PI * 0.5f);
  side({z.maxX + d, 0, z.maxZ + d}, {z.minX - d, 0, z.maxZ + d}, 0);
  side({z.minX - d, 0, z.maxZ + d}, {z.minX - d, 0, z.minZ - d}, PI * 0.5f);
  return out;
}

bool Clear(const CountryParams& p, const std::vector<ZoneFile>& zones, const std::vector<std::vector<Vec3>>& roads,
           Vec3 at, float reach) {
  if (at.x - reach < p.min.x || at.x + reach > p.max.x || at.z - reach < p.min.y || at.z + reach > p.max.y) return false;
  for (const ZoneFile& z : zones)
    if (z.ok() && z.Contains(at.x, at.z, reach + 60.0f)) return false;
  for (const auto& line : roads)
    if (DistanceToLine(line, at) < reach + 30.0f) return false;
  for (const Vec3& gap : p.railGaps)
    if (glm::length(Vec3(gap.x, 0, gap.z) - Vec3(at.x, 0, at.z)) < reach + 110.0f) return false;
  return true;
}

void AddHill(const Hill& h, WorldRandom& rng, ContentBatcher& batch, GeneratedContent& out) {
  // Rings of points from the top down to the rim, each point a little raised or lowered
  // so the faces catch the sun differently.
  std::vector<Vec3> points;
  points.push_back(HillPoint(h, 0, 0, 1));
  for (int k = 1; k <= RINGS; ++k)
    for (int s = 0; s < SEGMENTS; ++s) {
      const float r = float(k) / RINGS;
      const float bump = k == RINGS ? 1.0f : rng.Range(0.9f, 1.1f);
      points.push_back(HillPoint(h, r, 2 * PI * (float(s) + (k % 2) * 0.5f) / SEGMENTS, bump));
    }
  auto at = [&](int k, int s) { return k == 0 ? 0u : std::uint32_t(1 + (k - 1) * SEGMENTS + (s % SEGMENTS)); };
  std::vector<std::uint32_t> tris;
  for (int s = 0; s < SEGMENTS; ++s) tris.insert(tris.end(), {at(0, 0), at(1, s + 1), at(1, s)});
  for (int k = 1; k < RINGS; ++k)
    for (int s = 0; s < SEGMENTS; ++s) {
      // Odd rings sit half a segment round, so the strip between rings zigzags.
      const int o = k % 2;
      tris.insert(tris.end(), {at(k, s), at(k, s + 1), at(k + 1, s + o)});
      tris.insert(tris.end(), {at(k, s + 1), at(k + 1, s + 1 + o), at(k + 1, s + o)});
    }
  engine::MeshBuilder mb;
  const Color base = GRASS[rng.Below(4)];
  for (size_t i = 0; i < tris.size(); i += 3) {
    const Vec3 a = points[tris[i]], b = points[tris[i + 1]], c = points[tris[i + 2]];
    const float shade = rng.Range(0.94f, 1.06f);
    mb.Tri(a, b, c, base * Color(shade, shade, shade, 1), {0, 1, 0});
  }
  batch.Add(WorldMaterial::Ground, mb.Finish());
  out.meshes.push_back({"Hill", std::move(points), std::move(tris)});
}

void AddCrestTrees(const Hill& h, WorldRandom& rng, ContentBatcher& batch, GeneratedContent& out) {
  static const char* NEAR[] = {"tree/conifer", "tree/broadleaf", "tree/conifer_dark"};
  static const char* FAR[] = {"tree/far_conifer", "tree/far_broadleaf", "tree/far_conifer"};
  static const Color TINT[] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {0.75f, 0.8f, 0.85f, 1}};
  const int count = 4 + rng.Below(7);
  for (int i = 0; i < count; ++i) {
    const float r = rng.Range(0.0f, 0.55f), angle = rng.Range(0, 2 * PI);
    Vec3 at = HillPoint(h, r, angle, 1);
    at.y -= 0.3f;  // rooted below the slope
    const float scale = rng.Range(0.9f, 1.5f);
    const Mat4 m = glm::scale(glm::rotate(glm::translate(Mat4(1), at), rng.Range(0, 6.28f), Vec3(0, 1, 0)), Vec3(scale));
    const int kind = rng.Below(3);
    batch.Add(WorldMaterial::Foliage, engine::ModelLibrary::Instance().Data(NEAR[kind]), m, Color(1), Detail::Near);
    batch.Add(WorldMaterial::Foliage, engine::ModelLibrary::Instance().Data(FAR[kind]), m, TINT[kind], Detail::Far);
    out.boxes.push_back({at + Vec3(0, 2, 0), Vec3(0.5f, 4, 0.5f) * scale, 0});
  }
}

}  // namespace

void AddHorizon(const CountryParams& p, const std::vector<ZoneFile>& zones,
                const std::vector<std::vector<Vec3>>& roads, ContentBatcher& batch, GeneratedContent& out) {
  WorldRandom rng(WorldRandom::Hash(p.seed, 7717));
  std::vector<Hill> placed;
  for (const ZoneFile& zone : zones) {
    if (!zone.ok()) continue;
    for (const EdgeSpot& spot : SpotsAround(zone, HORIZON_M, 95.0f)) {
      Hill h;
      h.halfLong = rng.Range(60, 100);
      h.halfWide = rng.Range(40, 60);
      h.height = rng.Range(9, 22);
      h.yaw = spot.yaw + rng.Range(-0.25f, 0.25f);
      const float shift = rng.Range(-20, 20);
      const Vec3 outward = spot.yaw == 0 ? Vec3(0, 0, spot.at.z < zone.minZ ? -1 : 1)
                                         : Vec3(spot.at.x < zone.minX ? -1 : 1, 0, 0);
      h.centre = spot.at + outward * shift + Vec3(0, FIELDS_Y, 0);
      if (!Clear(p, zones, roads, h.centre, h.halfLong)) continue;
      // Neighbours of another zone's belt may overlap a little, not stand in one another.
      bool crowded = false;
      for (const Hill& o : placed) crowded = crowded || glm::length(o.centre - h.centre) < 70.0f;
      if (crowded) continue;
      placed.push_back(h);
      AddHill(h, rng, batch, out);
      AddCrestTrees(h, rng, batch, out);
    }
  }
}

}  // namespace tarmac
