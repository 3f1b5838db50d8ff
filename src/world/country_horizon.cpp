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
constexpr int RINGS = 3;
constexpr int SEGMENTS = 10;
// The rim sinks just under the fields, so no seam shows where hill meets field.
constexpr float RIM_Y = -0.3f;
// Hills are batched in pieces of about this length along a zone's side.
constexpr float PIECE_M = 200.0f;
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

// Points `d` out from side `side` (0..3) of a zone, every `step` metres along it, with
// the side's direction.
struct EdgeSpot {
  Vec3 at;
  float yaw;
};
std::vector<EdgeSpot> SideSpots(const ZoneFile& z, int side, float d, float step) {
  const Vec3 corners[] = {{z.minX - d, 0, z.minZ - d}, {z.maxX + d, 0, z.minZ - d}, {z.maxX + d, 0, z.maxZ + d},
                          {z.minX - d, 0, z.maxZ + d}};
  const Vec3 a = corners[side], b = corners[(side + 1) % 4];
  const float len = glm::length(b - a), yaw = side % 2 == 0 ? 0.0f : PI * 0.5f;
  std::vector<EdgeSpot> out;
  for (float t = step * 0.5f; t < len; t += step) out.push_back({a + (b - a) * (t / len), yaw});
  return out;
}

// How far a hill at `at` may reach before it meets a road, a side road's gap, another
// zone or the edge of the land (its own zone counts too: the belt keeps off the streets).
float Room(const CountryParams& p, const std::vector<ZoneFile>& zones, const std::vector<std::vector<Vec3>>& roads,
           Vec3 at) {
  float room = std::min({at.x - p.min.x, p.max.x - at.x, at.z - p.min.y, p.max.y - at.z});
  for (const ZoneFile& z : zones) {
    if (!z.ok()) continue;
    const float dx = std::max({z.minX - at.x, 0.0f, at.x - z.maxX}), dz = std::max({z.minZ - at.z, 0.0f, at.z - z.maxZ});
    room = std::min(room, std::sqrt(dx * dx + dz * dz) - 60.0f);
  }
  for (const auto& line : roads) room = std::min(room, DistanceToLine(line, at) - 25.0f);
  for (const Vec3& gap : p.railGaps) room = std::min(room, glm::length(Vec3(gap.x - at.x, 0, gap.z - at.z)) - 80.0f);
  return room;
}

// A smooth mound: its rings of points shared by the faces round them (a fifth of the
// vertices of flat faces, and a soft hill in the distance reads better for it).
void AddHill(const Hill& h, WorldRandom& rng, engine::MeshBuilder& mb) {
  engine::MeshData& d = mb.data();
  const auto first = static_cast<std::uint32_t>(d.vertices.size());
  const Color base = GRASS[rng.Below(4)];
  auto vertex = [&](float r, float angle, float bump) {
    const Vec3 p = HillPoint(h, r, angle, bump);
    // The slope's normal from the profile's derivative along the radius.
    const Vec3 radial = HillPoint(h, std::min(r + 0.05f, 1.0f), angle, 1) - HillPoint(h, std::max(r - 0.05f, 0.0f), angle, 1);
    const Vec3 across(-std::sin(angle + h.yaw), 0, std::cos(angle + h.yaw));
    Vec3 n = r > 0 ? glm::normalize(glm::cross(across, radial)) : Vec3(0, 1, 0);
    if (n.y < 0) n = -n;
    const float shade = rng.Range(0.94f, 1.06f);
    d.vertices.push_back({p, n, engine::PackColor(base * Color(shade, shade, shade, 1)), engine::Vec2(0)});
  };
  vertex(0, 0, 1);
  for (int k = 1; k <= RINGS; ++k)
    for (int s = 0; s < SEGMENTS; ++s)
      vertex(float(k) / RINGS, 2 * PI * (float(s) + (k % 2) * 0.5f) / SEGMENTS, k == RINGS ? 1.0f : rng.Range(0.9f, 1.1f));
  auto at = [&](int k, int s) { return first + (k == 0 ? 0u : std::uint32_t(1 + (k - 1) * SEGMENTS + (s % SEGMENTS))); };
  auto tri = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    // Front faces wind so that their normal points up.
    const Vec3 n = glm::cross(d.vertices[b].position - d.vertices[a].position, d.vertices[c].position - d.vertices[a].position);
    if (n.y < 0) std::swap(b, c);
    d.indices.insert(d.indices.end(), {a, b, c});
  };
  for (int s = 0; s < SEGMENTS; ++s) tri(at(0, 0), at(1, s + 1), at(1, s));
  for (int k = 1; k < RINGS; ++k)
    for (int s = 0; s < SEGMENTS; ++s) {
      // Odd rings sit half a segment round, so the strip between rings zigzags.
      const int o = k % 2;
      tri(at(k, s), at(k, s + 1), at(k + 1, s + o));
      tri(at(k, s + 1), at(k + 1, s + 1 + o), at(k + 1, s + o));
    }
}

// The crest trees are the woods' plain far conifers, seen from the roads at a hundred
// metres and more.
void AddCrestTrees(const Hill& h, WorldRandom& rng, engine::MeshBuilder& mb) {
  // Conifers only: the far broadleaf is a crown with no trunk, which floats on a slope.
  static const Color TINT[] = {{1, 1, 1, 1}, {1.15f, 1.1f, 0.9f, 1}, {0.75f, 0.8f, 0.85f, 1}};
  const int count = 1 + rng.Below(4);
  for (int i = 0; i < count; ++i) {
    const float r = rng.Range(0.0f, 0.55f), angle = rng.Range(0, 2 * PI);
    Vec3 at = HillPoint(h, r, angle, 1);
    at.y -= 0.3f;  // rooted below the slope
    const float scale = rng.Range(0.9f, 1.5f);
    const Mat4 m = glm::scale(glm::rotate(glm::translate(Mat4(1), at), rng.Range(0, 6.28f), Vec3(0, 1, 0)), Vec3(scale));
    const int kind = rng.Below(3);
    mb.Append(*engine::ModelLibrary::Instance().Data("tree/far_conifer"), m, TINT[kind]);
  }
}

}  // namespace

void AddHorizon(const CountryParams& p, const std::vector<ZoneFile>& zones,
                const std::vector<std::vector<Vec3>>& roads, ContentBatcher& batch) {
  WorldRandom rng(WorldRandom::Hash(p.seed, 7717));
  // One row (a second one behind it cost megabytes of memory for little more to see).
  struct Row {
    float outM, lowM, highM, longM;
  };
  const Row rows[] = {{HORIZON_M, 10, 26, 100}};
  std::vector<Hill> placed;
  for (const ZoneFile& zone : zones) {
    if (!zone.ok()) continue;
    for (int side = 0; side < 4; ++side) {
      // Pieces of about PIECE_M along the side, in the ground's batches: a few draw calls
      // for the belt in view rather than one for every cell it crosses, and few
      // triangles sent for the parts out of it.
      const bool alongX = side % 2 == 0;
      const float from = alongX ? zone.minX - HORIZON_M * 2 : zone.minZ - HORIZON_M * 2;
      const float span = (alongX ? zone.maxX - zone.minX : zone.maxZ - zone.minZ) + HORIZON_M * 4;
      std::vector<engine::MeshBuilder> pieces(static_cast<size_t>(std::ceil(span / PIECE_M)));
      for (const Row& row : rows)
        for (const EdgeSpot& spot : SideSpots(zone, side, row.outM, row.longM * 1.3f)) {
          Hill h;
          h.halfLong = rng.Range(0.75f, 1.0f) * row.longM;
          h.halfWide = rng.Range(0.5f, 0.65f) * row.longM;
          h.height = rng.Range(row.lowM, row.highM);
          h.yaw = spot.yaw + rng.Range(-0.25f, 0.25f);
          const Vec3 outward = side == 0 ? Vec3(0, 0, -1) : side == 1 ? Vec3(1, 0, 0) : side == 2 ? Vec3(0, 0, 1)
                                                                                                  : Vec3(-1, 0, 0);
          h.centre = spot.at + outward * rng.Range(-15, 15) + Vec3(0, FIELDS_Y, 0);
          // Near a road or a neighbour the hill is made smaller rather than left out.
          const float room = Room(p, zones, roads, h.centre);
          h.halfLong = std::min(h.halfLong, room);
          h.halfWide = std::min(h.halfWide, room);
          if (h.halfWide < 25.0f) continue;
          bool crowded = false;
          for (const Hill& o : placed) crowded = crowded || glm::length(o.centre - h.centre) < 0.8f * o.halfWide;
          if (crowded) continue;
          h.height = std::min(h.height, 0.45f * std::min(h.halfLong, h.halfWide));
          placed.push_back(h);
          const float along = (alongX ? h.centre.x : h.centre.z) - from;
          engine::MeshBuilder& mb = pieces[std::min(pieces.size() - 1, static_cast<size_t>(std::max(0.0f, along / PIECE_M)))];
          AddHill(h, rng, mb);
          AddCrestTrees(h, rng, mb);
        }
      for (engine::MeshBuilder& mb : pieces)
        if (!mb.Empty()) batch.Add(WorldMaterial::Ground, mb.Finish());
    }
  }
}

}  // namespace tarmac
