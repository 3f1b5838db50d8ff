/*
 * Turns a finished city plan into drawable meshes, collision boxes and prop sites.
 * BuildCityContent walks the plan from the ground up, and for most pieces a helper fills a
 * MeshBuilder whose finished mesh goes to a ContentBatcher with its material and, where it
 * matters, a near or far detail level. Colliders and props skip the batcher and go straight into
 * the GeneratedContent. The batched geometry reaches that result in the BuildInto call at the end,
 * so it has to follow the last Add. AddCityStandIn is a separate path that feeds a batcher owned
 * by its caller.
 */
#include "world/city_mesher.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/render/mesh_builder.h"
#include "platform/render/model_library.h"
#include "world/world_random.h"
#include "platform/render/mesh_generator.h"

namespace tarmac {

using engine::Color;
using engine::Mat4;
using engine::Vec3;
using Block = CityPlan::Block;

namespace {

const Color ASPHALT(0.30f, 0.31f, 0.33f, 1);
const Color JUNCTION_ASPHALT(0.28f, 0.29f, 0.31f, 1);
const Color PAINT(0.92f, 0.92f, 0.88f, 1);
const Color PAVEMENT(0.62f, 0.61f, 0.58f, 1);
const Color KERB(0.74f, 0.73f, 0.7f, 1);
const Color COURTYARD(0.58f, 0.57f, 0.53f, 1);
const Color GRASS(0.40f, 0.58f, 0.28f, 1);
const Color VERGE(0.45f, 0.6f, 0.3f, 1);
const Color GRAVEL(0.78f, 0.72f, 0.58f, 1);
const Color CONCRETE(0.68f, 0.66f, 0.62f, 1);
const Color GLOW(1.0f, 0.95f, 0.78f, 1);
constexpr float SLAB = CityPlan::SLAB_HEIGHT;

// A flat rectangle centred on `c`, `length` along `dir` and `width` across it.
void PaintQuad(engine::MeshBuilder& b, Vec3 c, Vec3 dir, float length, float width, const Color& color) {
  // A quarter turn of `dir` in the ground plane: (0, 0, 1) gives (1, 0, 0). `dir` must be
  // horizontal and of unit length, or both the length and the width of the quad scale with it.
  Vec3 right(dir.z, 0, -dir.x);
  Vec3 l = dir * (length * 0.5f), w = right * (width * 0.5f);
  b.Quad(c - l - w, c + l - w, c + l + w, c - l + w, color, {0, 1, 0});
}

// Zebra crossings, stop lines and the dashed centre line of one street segment.
void AddSegmentPaint(engine::MeshBuilder& b, const CityPlan::Segment& s, float roadWidth) {
  Vec3 d = s.b - s.a;
  float len = glm::length(d);
  // The paint at the two ends and the dashes, which start 8 m in, need room, so shorter segments
  // stay bare. The test also keeps the division below away from a zero length.
  if (len < 20) return;
  d /= len;
  Vec3 right(d.z, 0, -d.x);
  const float half = roadWidth * 0.5f;
  const float y = 0.02f;
  // Maps metres along the segment from `s.a` and metres across from its centre line to a world
  // point, lifted 2 cm so that the paint doesn't flicker against the asphalt.
  auto at = [&](float along, float across) { return s.a + d * along + right * across + Vec3(0, y, 0); };
  if (!s.exit) {
    for (int end = 0; end < 2; ++end) {
      float from = end == 0 ? 1.0f : len - 4.0f;
      // `x` is the near edge of a bar 0.5 m wide, hence the 0.25 to its centre, and bars repeat
      // every 1.1 m. On a 10 m road `x` runs from -4.2 to 3.5, which makes eight bars. Along the
      // road they cover 1 m to 4 m from the end, leaving 1 m before the stop line's centre.
      for (float x = -half + 0.8f; x < half - 0.5f; x += 1.1f) PaintQuad(b, at(from + 1.5f, x + 0.25f), d, 3.0f, 0.5f, PAINT);
      // The stop line across the lane that arrives at this end.
      float stop = end == 0 ? 5.0f : len - 5.0f;
      // The arriving lane lies on opposite halves of the road at the two ends, so the sign flips
      // with the end. The line is centred a quarter of the road's width from the middle and covers
      // just that half.
      float side = end == 0 ? -1.0f : 1.0f;
      PaintQuad(b, at(stop, side * half * 0.5f), d, 0.4f, half - 0.4f, PAINT);
    }
  } else {
    for (float side : {-1.0f, 1.0f}) PaintQuad(b, at(len * 0.5f, side * (half - 0.5f)), d, len, 0.15f, PAINT);
  }
  float start = s.exit ? 2.0f : 8.0f, stop = s.exit ? len - 2.0f : len - 8.0f;
  // `t` is where a dash begins, and a dash that would run past `stop` is dropped whole. A 40 m
  // street has start 8 and stop 32, so its dashes begin at 8, 16 and 24.
  for (float t = start; t + 3.0f <= stop; t += 8.0f) PaintQuad(b, at(t + 1.5f, 0), d, 3.0f, 0.15f, PAINT);
}

// Builds the upright faces from road level to SLAB around a rectangle, each with its outward
// normal. The piece count rounds down, so a 50 m side becomes two pieces of 25 m and one of 39 m
// stays whole. Needs x0 < x1 and z0 < z1 for the normals to point outwards.
void AddKerbs(engine::MeshBuilder& b, float x0, float z0, float x1, float z1) {
  auto side = [&](Vec3 a, Vec3 c, Vec3 out) {
    const int pieces = std::max(1, int(glm::length(c - a) / 20.0f));
    for (int k = 0; k < pieces; ++k) {
      Vec3 p = glm::mix(a, c, float(k) / pieces), q = glm::mix(a, c, float(k + 1) / pieces);
      b.Quad(p, q, q + Vec3(0, SLAB, 0), p + Vec3(0, SLAB, 0), KERB, out);
    }
  };
  side({x0, 0, z0}, {x1, 0, z0}, {0, 0, -1});
  side({x0, 0, z1}, {x1, 0, z1}, {0, 0, 1});
  side({x0, 0, z0}, {x0, 0, z1}, {-1, 0, 0});
  side({x1, 0, z0}, {x1, 0, z1}, {1, 0, 0});
}

// Lays a pavement ring `sw` wide and fills the middle according to the block's kind; a kind not
// named here gets no inner surface. The strips along z stop short of the two along x, so the
// corners aren't covered twice at the same height.
void AddSlab(engine::MeshBuilder& ground, GeneratedContent& out, const Block& blk, float sw) {
  const float y = SLAB;
  AddGroundTiles(ground, blk.x0, blk.z1 - sw, blk.x1, blk.z1, y, PAVEMENT, 20);
  AddGroundTiles(ground, blk.x0, blk.z0, blk.x1, blk.z0 + sw, y, PAVEMENT, 20);
  AddGroundTiles(ground, blk.x0, blk.z0 + sw, blk.x0 + sw, blk.z1 - sw, y, PAVEMENT, 20);
  AddGroundTiles(ground, blk.x1 - sw, blk.z0 + sw, blk.x1, blk.z1 - sw, y, PAVEMENT, 20);
  const float ix0 = blk.x0 + sw, ix1 = blk.x1 - sw, iz0 = blk.z0 + sw, iz1 = blk.z1 - sw;
  if (blk.kind == CityPlan::BlockKind::Built) {
    AddGroundTiles(ground, ix0, iz0, ix1, iz1, y, COURTYARD, 36);
  } else if (blk.kind == CityPlan::BlockKind::Reserved) {
    AddGroundTiles(ground, ix0, iz0, ix1, iz1, y, GRASS, 18);
  } else if (blk.kind == CityPlan::BlockKind::Open) {
    float cx = (ix0 + ix1) * 0.5f, cz = (iz0 + iz1) * 0.5f;
    AddGroundTiles(ground, ix0, iz0, ix1, iz1, y, GRASS, 18);
    ground.FlatRect(cx - 2, iz0, cx + 2, iz1, y + 0.01f, GRAVEL);
    // The cross path comes in two halves that stop at the 4 m wide path above, because overlapping
    // faces at one height would flicker. All the gravel lies 1 cm over the grass for the same
    // reason.
    ground.FlatRect(ix0, cz - 2, cx - 2, cz + 2, y + 0.01f, GRAVEL);
    ground.FlatRect(cx + 2, cz - 2, ix1, cz + 2, y + 0.01f, GRAVEL);
  }
  AddKerbs(ground, blk.x0, blk.z0, blk.x1, blk.z1);
  // Half a metre thick and centred 0.25 below SLAB, which puts its top exactly level with the
  // drawn pavement.
  out.groundBoxes.push_back({Vec3((blk.x0 + blk.x1) * 0.5f, y - 0.25f, (blk.z0 + blk.z1) * 0.5f),
                             Vec3(blk.x1 - blk.x0, 0.5f, blk.z1 - blk.z0), 0});
}

// The pavement around the outside of the city, with gaps where exits run through.
void AddOuterPavement(engine::MeshBuilder& ground, GeneratedContent& out, const CityPlan& plan) {
  const CityParams& p = plan.params;
  const float half = p.roadWidth * 0.5f, sw = p.sidewalkWidth;
  // The outermost streets run on the first and last grid lines, so the city ends half a road and
  // one pavement beyond them. BuildCityContent works out the same rectangle for the inner edge of
  // the verge; change both together or a gap or an overlap appears.
  const float ax0 = plan.xs.front() - half - sw, ax1 = plan.xs.back() + half + sw;
  const float az0 = plan.zs.front() - half - sw, az1 = plan.zs.back() + half + sw;
  struct Strip {
    float x0, z0, x1, z1;
    Vec3 side;  // outward: exits leaving this way cross the strip
  };
  const Strip strips[] = {{ax0, az0, ax1, az0 + sw, {0, 0, -1}},
                          {ax0, az1 - sw, ax1, az1, {0, 0, 1}},
                          {ax0, az0 + sw, ax0 + sw, az1 - sw, {-1, 0, 0}},
                          {ax1 - sw, az0 + sw, ax1, az1 - sw, {1, 0, 0}}};
  for (const Strip& s : strips) {
    const bool alongX = s.side.x == 0;
    // Cut the strip where an exit runs through it.
    std::vector<std::pair<float, float>> cuts;
    for (const CityPlan::Exit& e : plan.exits) {
      // For unit vectors 0.9 allows about 25 degrees off the outward normal, so an exit cuts just
      // the strip on the side it leaves by.
      if (glm::dot(e.direction, s.side) < 0.9f) continue;
      float mid = alongX ? e.edge.x : e.edge.z;
      cuts.push_back({mid - half, mid + half});
    }
    std::sort(cuts.begin(), cuts.end());
    float from = alongX ? s.x0 : s.z0, end = alongX ? s.x1 : s.z1;
    // An empty cut at the far end makes the loop emit the last stretch as well. With a strip from
    // -100 to 100 and an exit at 20 on a 10 m road, the cuts are 15 to 25 and 100 to 100, giving
    // pieces -100 to 15 and 25 to 100. The walk relies on the cuts being sorted, and this one goes
    // in after the sort because it belongs last.
    cuts.push_back({end, end});
    for (auto [c0, c1] : cuts) {
      if (c0 > from) {
        float x0 = alongX ? from : s.x0, x1 = alongX ? c0 : s.x1;
        float z0 = alongX ? s.z0 : from, z1 = alongX ? s.z1 : c0;
        AddGroundTiles(ground, x0, z0, x1, z1, SLAB, PAVEMENT, 20);
        AddKerbs(ground, x0, z0, x1, z1);
        out.groundBoxes.push_back(
            {Vec3((x0 + x1) * 0.5f, SLAB - 0.25f, (z0 + z1) * 0.5f), Vec3(x1 - x0, 0.5f, z1 - z0), 0});
      }
      from = c1;
    }
  }
}

// The raised deck over the tunnel: two blocks of terrace and the roof over the street.
void AddTunnel(engine::MeshBuilder& solid, engine::MeshBuilder& ground, engine::MeshBuilder& glow, ContentBatcher& batch,
               GeneratedContent& out, const CityPlan& plan) {
  const CityParams& p = plan.params;
  const bool alongX = p.tunnelAxis == 0;
  const float half = p.roadWidth * 0.5f, sw = p.sidewalkWidth, wall = half + CityPlan::TUNNEL_WALKWAY;
  // Axis 0 means the street runs along x, so its fixed coordinate comes from `zs` and its extent
  // from `xs`; otherwise the two swap. `tunnelSegment` must have a grid line after it, since both
  // ends of the span are read.
  const float line = alongX ? plan.zs[p.tunnelLine] : plan.xs[p.tunnelLine];
  const auto& ticks = alongX ? plan.xs : plan.zs;
  const float u0 = ticks[p.tunnelSegment] + half + sw, u1 = ticks[p.tunnelSegment + 1] - half - sw;
  // The deck covers each block from the tunnel wall to its far pavement.
  const float farEdge = half + sw + p.blockSize;
  const float top = CityPlan::DECK_HEIGHT, ceiling = CityPlan::TUNNEL_CLEARANCE;
  // (u along the street, v across it) to world.
  auto P = [&](float u, float y, float v) { return alongX ? Vec3(u, y, line + v) : Vec3(line + v, y, u); };
  // The same axis swap as `P`, but for sizes and half extents, which must not pick up the offset
  // of the street's line.
  auto S = [&](float su, float sy, float sv) { return alongX ? Vec3(su, sy, sv) : Vec3(sv, sy, su); };
  // Draws a box and adds a matching collider, so whatever is built through it also stops cars.
  // Each range must be given low to high, or the size turns negative.
  auto box = [&](float ua, float ub, float ya, float yb, float va, float vb, const Color& c, bool bottom) {
    Vec3 centre = P((ua + ub) * 0.5f, (ya + yb) * 0.5f, (va + vb) * 0.5f);
    Vec3 size = S(ub - ua, yb - ya, vb - va);
    solid.Box(glm::translate(Mat4(1), centre), size, c, bottom);
    out.boxes.push_back({centre, size, 0});
  };
  for (float side : {-1.0f, 1.0f}) {
    float va = side < 0 ? -farEdge : wall, vb = side < 0 ? -wall : farEdge;
    box(u0, u1, SLAB, top, va, vb, CONCRETE, false);
    // Grass on the terrace and a few trees.
    Vec3 a = P(u0 + 0.6f, top + 0.01f, va + 0.6f), c = P(u1 - 0.6f, top + 0.01f, vb - 0.6f);
    AddGroundTiles(ground, std::min(a.x, c.x), std::min(a.z, c.z), std::max(a.x, c.x), std::max(a.z, c.z), a.y, GRASS,
                   18);
    // Each side has its own seed, so the terraces differ from each other but come out the same for
    // a given city seed. These trees are drawn without colliders.
    WorldRandom rng(WorldRandom::Hash(p.seed, 991, int(side)));
    auto tree = engine::ModelLibrary::Instance().Data(side < 0 ? "tree/broadleaf" : "tree/conifer");
    for (int k = 0; k < 7; ++k) {
      Vec3 at = P(rng.Range(u0 + 5, u1 - 5), top, rng.Range(va + 5, vb - 5));
      float sc = rng.Range(0.8f, 1.2f);
      batch.Add(WorldMaterial::Foliage, tree, glm::scale(glm::translate(Mat4(1), at), Vec3(sc)));
    }
  }
  // The roof spans the street between the two walls. It asks for its bottom face because that is
  // seen from the road, unlike the undersides of the terraces, which rest at slab height.
  box(u0, u1, ceiling, top, -wall, wall, CONCRETE * Color(0.92f, 0.92f, 0.92f, 1), true);
  // Portal frames and a ledge of darker concrete over each mouth.
  for (float u : {u0, u1}) {
    // The frame grows outwards from the mouth, towards lower `u` at one end and higher at the
    // other. It hangs 0.6 m below the ceiling and collides too, so the clear height at the mouths
    // is that much less than inside.
    float du = u == u0 ? -0.3f : 0.3f;
    box(std::min(u, u + du), std::max(u, u + du), ceiling - 0.6f, top + 0.4f, -wall - 0.8f, wall + 0.8f,
        Color(0.5f, 0.5f, 0.52f, 1), true);
  }
  // Lights along the ceiling and low on both walls.
  for (float u = u0 + 3; u < u1 - 2; u += 6) {
    Vec3 c = P(u, ceiling - 0.02f, 0);
    Vec3 h = S(0.7f, 0, 0.2f);
    glow.Quad(c + Vec3(-h.x, 0, -h.z), c + Vec3(h.x, 0, -h.z), c + Vec3(h.x, 0, h.z), c + Vec3(-h.x, 0, h.z), GLOW,
              {0, -1, 0});
    for (float side : {-1.0f, 1.0f}) {
      // Held 2 cm off the wall towards the street so that the strip isn't lost in the concrete. It
      // is 2.4 m long and 0.24 m high, with its normal facing the road.
      Vec3 w = P(u, 1.2f, side * (wall - 0.02f));
      Vec3 along = S(1.2f, 0, 0), up(0, 0.12f, 0);
      glow.Quad(w - along - up, w + along - up, w + along + up, w - along + up, GLOW * Color(1, 0.8f, 0.5f, 1),
                alongX ? Vec3(0, 0, -side) : Vec3(-side, 0, 0));
    }
  }
}

void AddProps(GeneratedContent& out, const CityPlan& plan) {
  // Indexed by PropKind, so the order must follow that enum. The assertion below catches a missing
  // entry but not two that are swapped.
  static const char* TEMPLATES[] = {"templates/props/street_lamp.json", "templates/props/bench.json",
                                    "templates/props/bin.json", "templates/props/bollard.json",
                                    "templates/props/fence.json",       "templates/props/traffic_cone.json",
                                    "templates/props/street_sign.json"};
  static_assert(std::size(TEMPLATES) == std::size_t(CityPlan::PropKind::Count));
  for (const CityPlan::Prop& prop : plan.props) {
    PlacedObject o;
    o.position = prop.position;
    o.yawDeg = prop.yawDeg;
    o.templatePath = TEMPLATES[int(prop.kind)];
    out.objects.push_back(std::move(o));
  }
}

}  // namespace

void AddGroundTiles(engine::MeshBuilder& b, float x0, float z0, float x1, float z1, float y, const Color& color, float cell) {
  if (x1 <= x0 || z1 <= z0) return;
  // Rounding up keeps cells no larger than `cell`: 50 m at 20 makes three cells of about 16.7 m.
  // Corners are computed from the index rather than by adding steps, so neighbouring cells agree
  // on their shared edge and no error builds up.
  int nx = std::max(1, int(std::ceil((x1 - x0) / cell))), nz = std::max(1, int(std::ceil((z1 - z0) / cell)));
  for (int i = 0; i < nx; ++i)
    for (int j = 0; j < nz; ++j)
      b.FlatRect(x0 + (x1 - x0) * i / nx, z0 + (z1 - z0) * j / nz, x0 + (x1 - x0) * (i + 1) / nx,
                 z0 + (z1 - z0) * (j + 1) / nz, y, color);
}

// Cancellation is checked between the larger stages. A cancelled build returns before BuildInto,
// leaving boxes but none of the batched geometry, so the caller has to treat that result as
// incomplete.
GeneratedContent BuildCityContent(const CityPlan& plan, const std::atomic<bool>& cancelled) {
  GeneratedContent out;
  ContentBatcher batch;
  const CityParams& p = plan.params;
  const float half = p.roadWidth * 0.5f, sw = p.sidewalkWidth;

  // The verge: the zone's rectangle around the pavements, and the ground under it all.
  {
    engine::MeshBuilder verge;
    const float ax0 = plan.xs.front() - half - sw, ax1 = plan.xs.back() + half + sw;
    const float az0 = plan.zs.front() - half - sw, az1 = plan.zs.back() + half + sw;
    AddGroundTiles(verge, plan.minX, plan.minZ, plan.maxX, az0, 0, VERGE, 20);
    AddGroundTiles(verge, plan.minX, az1, plan.maxX, plan.maxZ, 0, VERGE, 20);
    AddGroundTiles(verge, plan.minX, az0, ax0, az1, 0, VERGE, 20);
    AddGroundTiles(verge, ax1, az0, plan.maxX, az1, 0, VERGE, 20);
    batch.Add(WorldMaterial::Ground, verge.Finish());
    // One box, 1 m thick with its top at 0, lies under the whole zone and carries cars on the
    // streets and junctions, which add no colliders of their own.
    Vec3 c((plan.minX + plan.maxX) * 0.5f, -0.5f, (plan.minZ + plan.maxZ) * 0.5f);
    out.groundBoxes.push_back({c, Vec3(plan.maxX - plan.minX, 1.0f, plan.maxZ - plan.minZ), 0});
  }
  for (const CityPlan::Segment& s : plan.segments) {
    engine::MeshBuilder road, paint;
    road.Append(engine::MeshGenerator::RoadStrip({s.a, s.b}, p.roadWidth, ASPHALT, 0.0f, 1.0f, 20.0f), Mat4(1));
    AddSegmentPaint(paint, s, p.roadWidth);
    batch.Add(WorldMaterial::Road, road.Finish());
    batch.Add(WorldMaterial::Marking, paint.Finish());
  }
  for (const Vec3& j : plan.junctions) {
    engine::MeshBuilder b;
    AddGroundTiles(b, j.x - half, j.z - half, j.x + half, j.z + half, 0, JUNCTION_ASPHALT, 20);
    batch.Add(WorldMaterial::Road, b.Finish());
  }
  {
    engine::MeshBuilder ground;
    AddOuterPavement(ground, out, plan);
    batch.Add(WorldMaterial::Ground, ground.Finish());
  }
  for (const Block& blk : plan.blocks) {
    engine::MeshBuilder ground;
    AddSlab(ground, out, blk, sw);
    batch.Add(WorldMaterial::Ground, ground.Finish());
  }
  if (cancelled) return out;
  for (const CityPlan::Building& bld : plan.buildings) {
    engine::MeshBuilder facade, solid;
    AddBuildingMesh(facade, solid, bld, p.style);
    batch.Add(p.style == 0 ? WorldMaterial::FacadeWarm : WorldMaterial::FacadeModern, facade.Finish(), Detail::Near);
    batch.Add(WorldMaterial::Buildings, solid.Finish(), Detail::Near);
    // From afar a building is one plain box in a darker shade of its wall colour, in place of the
    // facade and roof meshes. The collider below has the same full size and doesn't depend on the
    // detail level.
    engine::MeshBuilder far;
    far.Box(bld.base + Vec3(0, bld.size.y * 0.5f, 0), bld.size, bld.wall * Color(0.72f, 0.72f, 0.74f, 1));
    batch.Add(WorldMaterial::Buildings, far.Finish(), Detail::Far);
    out.boxes.push_back({bld.base + Vec3(0, bld.size.y * 0.5f, 0), bld.size, 0});
  }
  // The dark backs of the gaps between neighbours, drawn with the facades near them (one
  // piece each, so each lands in its own cell).
  for (const CityPlan::GapWall& g : plan.gapWalls) {
    engine::MeshBuilder gap;
    Vec3 up(0, g.height, 0);
    gap.Quad(g.a, g.b, g.b + up, g.a + up, Color(0.2f, 0.21f, 0.23f, 1), g.out);
    batch.Add(WorldMaterial::Buildings, gap.Finish(), Detail::Near);
  }
  if (cancelled) return out;
  WorldRandom rng(WorldRandom::Hash(p.seed, 7001));
  // The near and far models are picked by the same test and drawn with the same matrix, so they
  // must remain a pair for a tree to keep its shape when the detail changes.
  auto broadleaf = engine::ModelLibrary::Instance().Data(p.style == 0 ? "tree/broadleaf" : "tree/conifer");
  auto farTree = engine::ModelLibrary::Instance().Data(p.style == 0 ? "tree/far_broadleaf" : "tree/far_conifer");
  for (const Vec3& t : plan.trees) {
    float sc = rng.Range(0.75f, 1.15f);
    Mat4 m = glm::scale(glm::rotate(glm::translate(Mat4(1), t), rng.Range(0, 6.28f), Vec3(0, 1, 0)), Vec3(sc));
    batch.Add(WorldMaterial::Foliage, broadleaf, m, Color(1), Detail::Near);
    batch.Add(WorldMaterial::Foliage, farTree, m, Color(1), Detail::Far);
    // A thin post 3 m high stands for the trunk, whatever the tree's scale, so cars pass under the
    // crown.
    out.boxes.push_back({t + Vec3(0, 1.5f, 0), Vec3(0.45f, 3.0f, 0.45f), 0});
  }
  for (const CityPlan::Hoarding& h : plan.hoardings) {
    auto model = engine::ModelLibrary::Instance().Data("prop/hoarding_" + std::to_string(h.art % 3));
    Mat4 m = glm::rotate(glm::translate(Mat4(1), h.position), h.yawDeg * engine::DEG2RAD, Vec3(0, 1, 0));
    batch.Add(WorldMaterial::Buildings, model, m);
    // Two posts collide and the space between them stays open. Their offsets go through the
    // model's matrix to turn with it, while the box takes the yaw in degrees.
    for (float x : {-2.6f, 2.6f})
      out.boxes.push_back({Vec3(m * engine::Vec4(x, 2.6f, -0.1f, 1)), Vec3(0.3f, 5.2f, 0.3f), h.yawDeg});
  }
  if (plan.hasTunnel) {
    engine::MeshBuilder solid, ground, glow;
    AddTunnel(solid, ground, glow, batch, out, plan);
    batch.Add(WorldMaterial::Buildings, solid.Finish());
    batch.Add(WorldMaterial::Ground, ground.Finish());
    batch.Add(WorldMaterial::Glow, glow.Finish());
  }
  AddProps(out, plan);
  batch.BuildInto(out);
  return out;
}

void AddCityStandIn(const CityPlan& plan, ContentBatcher& out) {
  engine::MeshBuilder ground;
  // Below the real ground (which covers it wherever the zone is loaded).
  AddGroundTiles(ground, plan.minX, plan.minZ, plan.maxX, plan.maxZ, -0.25f, Color(0.55f, 0.56f, 0.5f, 1), 40);
  out.Add(WorldMaterial::Ground, ground.Finish());
  engine::MeshBuilder b;
  for (const CityPlan::Building& bld : plan.buildings) {
    // Takes 0.3 m off each side and 0.5 m off the top: a 12 by 20 by 10 m building becomes 11.4 by
    // 19.5 by 9.4. The base stays where it is.
    Vec3 size = bld.size - Vec3(0.6f, 0.5f, 0.6f);
    b.Box(bld.base + Vec3(0, size.y * 0.5f, 0), size, bld.wall * Color(0.78f, 0.78f, 0.8f, 1));
    // Hands over a mesh whenever it grows past 20000 vertices and goes on with the same builder,
    // which relies on Finish leaving it empty. The Add after the loop takes the remainder.
    if (b.VertexCount() > 20000) out.Add(WorldMaterial::Buildings, b.Finish());
  }
  out.Add(WorldMaterial::Buildings, b.Finish());
}

}  // namespace tarmac
