/*
 * Builds the land between the zones as a job that works from its own copy of the settings. The job
 * reads the zone files, smooths the roads once, then lays ground, roads, woods and horizon into
 * one ContentBatcher, while colliders go straight into the result. The zone rectangles and the
 * road lines steer the other steps: they decide where land is cut away, how it is coloured and
 * where trees may stand. BuildInto comes last, since it moves the batched geometry into the
 * result.
 */
#include "world/country_generator.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "world/city_mesher.h"
#include "world/country_horizon.h"
#include "world/forest_layout.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/model_library.h"
#include "world/world_random.h"
#include "world/zone_files.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/mesh_generator.h"

namespace tarmac {

using engine::Color;
using engine::Mat4;
using engine::Vec3;

namespace {

// Step of the ground grid. A cell has a single colour, so field borders follow this grid and not
// the exact field outlines.
constexpr float TILE = 50.0f;
// The land's visible surface sits just under the roads and the zones' ground, which
// stand at 0 where the cars' wheels are (the collider is at 0 too).
constexpr float GROUND_Y = -0.05f;
const Color ASPHALT(0.32f, 0.32f, 0.34f, 1);
const Color GRAVEL(0.55f, 0.52f, 0.45f, 1);
const Color PAINT(0.93f, 0.93f, 0.9f, 1);
const Color RAIL(0.78f, 0.79f, 0.8f, 1);
const Color POST(0.45f, 0.46f, 0.48f, 1);

const Color FIELDS[] = {{0.42f, 0.6f, 0.28f, 1},  {0.5f, 0.64f, 0.3f, 1},   {0.78f, 0.7f, 0.38f, 1},
                        {0.56f, 0.45f, 0.32f, 1}, {0.36f, 0.54f, 0.26f, 1}, {0.64f, 0.66f, 0.34f, 1}};

Color FieldColor(int seed, float x, float z) {
  // Fields of roughly 190 m by 150 m, every other row shifted.
  int fz = int(std::floor(z / 150.0f));
  // In odd rows the borders move by half a field: x = 100 is in field 0 of row 0 but in field 1 of
  // row 1. Negative odd rows have a remainder of -1 and shift the other way, which puts the
  // borders at the same places.
  int fx = int(std::floor((x + (fz % 2) * 95.0f) / 190.0f));
  // Seeding from the field's indices gives all cells of one field the same colour. The 1000 keeps
  // the indices from going negative before they become unsigned.
  WorldRandom r(WorldRandom::Hash(seed, std::uint64_t(fx + 1000), std::uint64_t(fz + 1000)));
  return FIELDS[r.Below(6)] * Color(r.Range(0.95f, 1.04f), r.Range(0.95f, 1.04f), r.Range(0.95f, 1.04f), 1);
}

float RoadDistance(const std::vector<std::vector<Vec3>>& lines, Vec3 p) {
  // With no roads this large value is returned, so nothing counts as close to one.
  float d = 1e9f;
  for (const auto& l : lines) d = std::min(d, DistanceToLine(l, p));
  return d;
}

// Points `offset` to the right of a flat line.
std::vector<Vec3> Side(const std::vector<Vec3>& line, float offset, float y) {
  std::vector<Vec3> out(line.size());
  for (size_t i = 0; i < line.size(); ++i) {
    // The direction at a point runs from its previous to its next neighbour, which smooths the
    // offset line through bends; the ends use their one neighbour. These points must differ on the
    // ground, or there is no direction to normalise.
    Vec3 d = line[std::min(i + 1, line.size() - 1)] - line[i == 0 ? 0 : i - 1];
    d.y = 0;
    d = glm::normalize(d);
    out[i] = Vec3(line[i].x, y, line[i].z) + Vec3(d.z, 0, -d.x) * offset;
  }
  return out;
}

void AddRoad(const std::vector<Vec3>& line, float w, const std::vector<Vec3>& gaps, ContentBatcher& batch,
             GeneratedContent& out) {
  // The roads lie on the flat ground at 0, whose box collider carries the cars.
  const size_t PIECE = 10;
  // Consecutive pieces share a point so that the surface has no gap: 25 points give 0 to 10, 10 to
  // 20 and 20 to 24. The condition guarantees at least two points in a piece.
  for (size_t from = 0; from + 1 < line.size(); from += PIECE) {
    size_t to = std::min(line.size() - 1, from + PIECE);
    std::vector<Vec3> piece(line.begin() + from, line.begin() + to + 1);
    engine::MeshBuilder road, shoulder, paint, rails;
    engine::MeshData surface = engine::MeshGenerator::RoadStrip(piece, w, ASPHALT, 0.0f, 1.0f, 8.0f);
    road.Append(surface, Mat4(1));
    shoulder.Append(engine::MeshGenerator::RoadStrip(piece, w + 4.0f, GRAVEL, -0.02f, 1.0f, 8.0f), Mat4(1));
    for (float side : {-1.0f, 1.0f})
      paint.Append(engine::MeshGenerator::RoadStrip(Side(piece, side * (w * 0.5f - 0.5f), 0.03f), 0.2f, PAINT, 0,
                                                    1.0f, 8.0f),
                   Mat4(1));
    for (size_t i = 1; i < piece.size(); ++i) {
      Vec3 a = piece[i - 1], b = piece[i];
      Vec3 d = b - a;
      float len = glm::length(d);
      if (len < 0.5f) continue;
      Vec3 dir = d / len;
      // Dashes start afresh in each span between two points, so their spacing follows the
      // sampling. An 8 m span gets one dash from 1 to 4 m, and a span under 4 m gets none.
      for (float t = 1.0f; t + 3.0f <= len; t += 12.0f)
        paint.Append(engine::MeshGenerator::RoadStrip({a + dir * t + Vec3(0, 0.03f, 0), a + dir * (t + 3.0f) +
                                                                                            Vec3(0, 0.03f, 0)},
                                                      0.18f, PAINT, 0, 1.0f, 8.0f),
                     Mat4(1));
      // Guard rails: a rail and its posts along both verges.
      float yaw = engine::HeadingDeg(dir);
      for (float side : {-1.0f, 1.0f}) {
        // 1.6 m beyond the asphalt, which is still on the gravel, as the shoulder reaches 2 m out.
        Vec3 off = Vec3(dir.z, 0, -dir.x) * (side * (w * 0.5f + 1.6f));
        Vec3 mid = (a + b) * 0.5f + off;
        bool gap = false;
        // Tests the middle of this span's rail on the ground plane, separately for each side, and
        // leaves out the whole span with its posts and collider. An opening can therefore differ
        // from 14 m by about half a span.
        for (const Vec3& g : gaps) gap = gap || glm::length(Vec3(mid.x - g.x, 0, mid.z - g.z)) < 14.0f;
        if (gap) continue;
        // The extra 0.1 m makes rails of neighbouring spans overlap and hides the joints at bends.
        rails.Box(mid + Vec3(0, 0.62f, 0), Vec3(0.08f, 0.32f, len + 0.1f), RAIL, yaw);
        // The post at the far end is left to the next span, which begins there.
        for (float t = 0; t < len; t += 4.0f) rails.Box(a + dir * t + off + Vec3(0, 0.4f, 0), Vec3(0.12f, 0.8f, 0.12f), POST, yaw);
        out.boxes.push_back({mid + Vec3(0, 0.6f, 0), Vec3(0.25f, 1.2f, len + 0.1f), yaw});
      }
    }
    batch.Add(WorldMaterial::Road, road.Finish());
    batch.Add(WorldMaterial::Ground, shoulder.Finish());
    batch.Add(WorldMaterial::Marking, paint.Finish());
    batch.Add(WorldMaterial::Buildings, rails.Finish());
  }
}

// The land around the zones, cut along every zone edge so that nothing lies under a zone.
void AddGround(const CountryParams& p, const std::vector<ZoneFile>& zones,
               const std::vector<std::vector<Vec3>>& roads, ContentBatcher& batch, GeneratedContent& out) {
  // The grid lines and the zones' edges go into sorted sets, which also drop duplicates. No cell
  // can then straddle a zone's edge, so testing its centre further down settles the whole cell. In
  // the Vec2 bounds `y` holds z.
  std::set<float> xs, zs;
  for (float x = p.min.x; x <= p.max.x + 0.1f; x += TILE) xs.insert(x);
  for (float z = p.min.y; z <= p.max.y + 0.1f; z += TILE) zs.insert(z);
  for (const ZoneFile& zf : zones)
    if (zf.ok()) {
      xs.insert({zf.minX, zf.maxX});
      zs.insert({zf.minZ, zf.maxZ});
    }
  std::vector<float> X(xs.begin(), xs.end()), Z(zs.begin(), zs.end());
  for (size_t j = 0; j + 1 < Z.size(); ++j) {
    engine::MeshBuilder b;
    for (size_t i = 0; i + 1 < X.size(); ++i) {
      float cx = (X[i] + X[i + 1]) * 0.5f, cz = (Z[j] + Z[j + 1]) * 0.5f;
      const ZoneFile* inside = nullptr;
      for (const ZoneFile& zf : zones)
        if (zf.ok() && zf.Contains(cx, cz)) inside = &zf;
      if (inside) continue;
      Color c = RoadDistance(roads, {cx, 0, cz}) < 30 ? Color(0.44f, 0.6f, 0.29f, 1) : FieldColor(p.seed, cx, cz);
      b.FlatRect(X[i], Z[j], X[i + 1], Z[j + 1], GROUND_Y, c);
      // Splits a long row into smaller meshes and keeps filling the same builder, which Finish has
      // emptied.
      if (b.VertexCount() > 400) batch.Add(WorldMaterial::Ground, b.Finish());
    }
    batch.Add(WorldMaterial::Ground, b.Finish());
  }
  // The collider: a few big boxes with their tops at 0 around the zones with land of
  // their own (the forest), running under the cities too, so that a car never drops
  // through while a city comes in.
  struct Rect {
    float x0, z0, x1, z1;
  };
  std::vector<Rect> rects{{p.min.x, p.min.y, p.max.x, p.max.y}};
  for (const ZoneFile& zf : zones) {
    // Cities keep the land's collider beneath them. A zone whose file couldn't be read is not cut
    // out either, so there is still ground to drive on in its place.
    if (!zf.ok() || zf.city) continue;
    std::vector<Rect> next;
    for (const Rect& r : rects) {
      float cx0 = std::max(r.x0, zf.minX), cx1 = std::min(r.x1, zf.maxX);
      float cz0 = std::max(r.z0, zf.minZ), cz1 = std::min(r.z1, zf.maxZ);
      if (cx0 >= cx1 || cz0 >= cz1) {
        next.push_back(r);
        continue;
      }
      // Replaces the rectangle with what surrounds the overlap: two strips over its full width and
      // two pieces beside the hole. Cutting 40 to 60 out of a 0 to 100 square leaves two strips of
      // 100 by 40 and two pieces of 40 by 20. Where the zone reaches the rectangle's edge a piece
      // has no area, and the filter below drops it.
      next.push_back({r.x0, r.z0, r.x1, cz0});
      next.push_back({r.x0, cz1, r.x1, r.z1});
      next.push_back({r.x0, cz0, cx0, cz1});
      next.push_back({cx1, cz0, r.x1, cz1});
    }
    rects.clear();
    for (const Rect& r : next)
      if (r.x1 - r.x0 > 0.01f && r.z1 - r.z0 > 0.01f) rects.push_back(r);
  }
  for (const Rect& r : rects)
    out.groundBoxes.push_back({Vec3((r.x0 + r.x1) * 0.5f, -1.0f, (r.z0 + r.z1) * 0.5f), Vec3(r.x1 - r.x0, 2.0f, r.z1 - r.z0), 0});
}

void AddWoods(const CountryParams& p, const std::vector<ZoneFile>& zones, const std::vector<std::vector<Vec3>>& roads,
              ContentBatcher& batch, GeneratedContent& out) {
  WorldRandom rng(WorldRandom::Hash(p.seed, 3131));
  // Woods grow around a few centres; single trees line the fields.
  std::vector<Vec3> centres;
  for (int i = 0; i < 24; ++i) centres.push_back({rng.Range(p.min.x, p.max.x), 0, rng.Range(p.min.y, p.max.y)});
  static const char* KINDS[] = {"tree/broadleaf", "tree/conifer", "tree/broadleaf_autumn", "tree/conifer_dark"};
  // Rejected spots use up attempts, so the loop ends even when zones and roads block most of the
  // land; fewer trees than asked for may then be placed.
  int placed = 0, attempts = p.trees * 6;
  while (placed < p.trees && attempts-- > 0) {
    Vec3 at;
    if (rng.Chance(0.8f)) {
      const Vec3& c = centres[rng.Below(int(centres.size()))];
      at = c + Vec3(rng.Range(-90, 90), 0, rng.Range(-90, 90));
    } else {
      at = {rng.Range(p.min.x, p.max.x), 0, rng.Range(p.min.y, p.max.y)};
    }
    at.y = GROUND_Y;
    // A spot scattered around a centre near the border can fall outside the world, so the bounds
    // are tested as well.
    bool blocked = at.x < p.min.x || at.x > p.max.x || at.z < p.min.y || at.z > p.max.y;
    for (const ZoneFile& zf : zones) blocked = blocked || (zf.ok() && zf.Contains(at.x, at.z, 25.0f));
    // Measured from the road's centre line: at the default width of 11 m, trunks stay at least
    // 10.5 m from the asphalt.
    if (blocked || RoadDistance(roads, at) < 16.0f) continue;
    float s = rng.Range(0.8f, 1.35f);
    Mat4 m = glm::scale(glm::rotate(glm::translate(Mat4(1), at), rng.Range(0, 6.28f), Vec3(0, 1, 0)), Vec3(s));
    int kind = rng.Below(4);
    // Runs parallel to KINDS and TINT, so a new kind needs an entry in all three and a higher
    // bound in the draw above. The autumn and dark kinds share the plain far models and get their
    // colour from the tint.
    static const char* FAR[] = {"tree/far_broadleaf", "tree/far_conifer", "tree/far_broadleaf", "tree/far_conifer"};
    static const Color TINT[] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1.8f, 1.05f, 0.8f, 1}, {0.75f, 0.8f, 0.85f, 1}};
    batch.Add(WorldMaterial::Foliage, engine::ModelLibrary::Instance().Data(KINDS[kind]), m, Color(1), Detail::Near);
    batch.Add(WorldMaterial::Foliage, engine::ModelLibrary::Instance().Data(FAR[kind]), m, TINT[kind], Detail::Far);
    out.boxes.push_back({at + Vec3(0, 2, 0), Vec3(0.5f, 4, 0.5f) * s, 0});
    ++placed;
  }
}

}  // namespace

const engine::ParamTable<CountryParams>& CountryGenerator::Fields() {
  static const engine::ParamTable<CountryParams> table = [] {
    engine::ParamTable<CountryParams> t;
    t.Add("seed", &CountryParams::seed)
        .Add("min", &CountryParams::min)
        .Add("max", &CountryParams::max)
        .Add("zoneScenes", &CountryParams::zoneScenes)
        .Add("roads", &CountryParams::roads)
        .Add("roadWidth", &CountryParams::roadWidth, {1, 100})
        .Add("railGaps", &CountryParams::railGaps)
        .Add("trees", &CountryParams::trees, {0, 100000});
    return t;
  }();
  return table;
}

std::vector<std::vector<Vec3>> CountryGenerator::RoadLines(const CountryParams& params) {
  std::vector<std::vector<Vec3>> lines;
  for (const auto& control : params.roads) {
    // A single point makes no road. Skipping it means that positions in the result may not match
    // those in `params.roads`.
    if (control.size() < 2) continue;
    auto line = SmoothPath(control, 8.0f);
    // Flattened to 0, where the top of the ground collider lies, as the roads bring no collider of
    // their own.
    for (Vec3& v : line) v.y = 0;
    lines.push_back(std::move(line));
  }
  return lines;
}

WorldGenerator::Job CountryGenerator::MakeJob() {
  // The job captures this copy and the library pointer but not the generator, so later changes to
  // `params` don't reach a running job. The template library has to outlive the job.
  CountryParams p = params;
  engine::TemplateLibrary* library = &engine().templates();
  return [p, library](const std::atomic<bool>& cancelled) {
    GeneratedContent out;
    ContentBatcher batch;
    std::vector<ZoneFile> zones;
    for (const std::string& path : p.zoneScenes) {
      zones.push_back(ReadZoneFile(*library, path));
      // A zone that fails to load stays in the list after the warning; the steps here test ok()
      // and treat it as absent.
      if (!zones.back().ok()) engine::Log::Warning("CountryGenerator: " + zones.back().error);
    }
    auto roads = RoadLines(p);
    AddGround(p, zones, roads, batch, out);
    // Returning here skips BuildInto, so a cancelled result has ground colliders but no land
    // meshes.
    if (cancelled) return out;
    for (const auto& line : roads) AddRoad(line, p.roadWidth, p.railGaps, batch, out);
    AddWoods(p, zones, roads, batch, out);
    AddHorizon(p, zones, roads, batch);
    batch.BuildInto(out);
    return out;
  };
}

}  // namespace tarmac
