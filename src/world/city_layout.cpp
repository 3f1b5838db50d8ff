#include "world/city_layout.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "world/world_random.h"
#include "platform/core/log.h"

namespace tarmac {

using engine::Color;
using engine::Vec2;
using engine::Vec3;
using Kind = CityPlan::PropKind;

namespace {

constexpr float FLOOR_HEIGHT = 3.2f;
constexpr float LAMP_SPACING = 26.0f;
constexpr float CORNER_CLEARANCE = 9.0f;
constexpr float SIGN_BEFORE_CORNER = 3.0f;

const Color OLD_TOWN[] = {{0.93f, 0.84f, 0.66f, 1}, {0.86f, 0.55f, 0.40f, 1}, {0.95f, 0.90f, 0.80f, 1},
                          {0.80f, 0.66f, 0.50f, 1}, {0.91f, 0.72f, 0.52f, 1}, {0.74f, 0.50f, 0.42f, 1},
                          {0.88f, 0.80f, 0.62f, 1}, {0.70f, 0.74f, 0.66f, 1}};
const Color DOWNTOWN[] = {{0.62f, 0.66f, 0.72f, 1}, {0.78f, 0.78f, 0.76f, 1}, {0.52f, 0.58f, 0.66f, 1},
                          {0.86f, 0.84f, 0.78f, 1}, {0.45f, 0.50f, 0.56f, 1}, {0.70f, 0.64f, 0.58f, 1},
                          {0.58f, 0.68f, 0.74f, 1}, {0.92f, 0.91f, 0.88f, 1}};

}  // namespace

float CityPlan::Building::BodyHeight() const {
  return roof == 2 ? std::max(2 * FLOOR_HEIGHT, size.y - 2 * FLOOR_HEIGHT) : size.y;
}

namespace {

bool Listed(const std::vector<Vec2>& blocks, int i, int j) {
  for (const Vec2& b : blocks)
    if (int(std::lround(b.x)) == i && int(std::lround(b.y)) == j) return true;
  return false;
}

// The two blocks beside the tunnel segment carry its deck.
bool IsDeck(const CityParams& p, int i, int j) {
  if (p.tunnelAxis == 0) return i == p.tunnelSegment && (j == p.tunnelLine - 1 || j == p.tunnelLine);
  if (p.tunnelAxis == 1) return j == p.tunnelSegment && (i == p.tunnelLine - 1 || i == p.tunnelLine);
  return false;
}

// Two neighbours `lo` and `hi` (hi further along `axis`: 0 for X, 2 for Z) across a narrow
// gap: their facing walls are hidden below the lower one except near the gap's two
// ends, where a dark wall closes what can be seen of the gap.
void HideSharedWalls(CityPlan& plan, CityPlan::Building& lo, CityPlan::Building& hi, int axis) {
  const int across = 2 - axis;  // the other ground axis
  const float loEdge = lo.base[axis] + lo.size[axis] * 0.5f, hiEdge = hi.base[axis] - hi.size[axis] * 0.5f;
  if (hiEdge - loEdge > 2.5f) return;
  const float from = std::max(lo.base[across] - lo.size[across] * 0.5f, hi.base[across] - hi.size[across] * 0.5f);
  const float to = std::min(lo.base[across] + lo.size[across] * 0.5f, hi.base[across] + hi.size[across] * 0.5f);
  const float d = CityPlan::GAP_DEPTH;
  if (to - from < 2 * d + 1) return;
  const float shared = std::min(lo.BodyHeight(), hi.BodyHeight());
  // Faces: lo's +X (1) or +Z (2) side, hi's -X (3) or -Z (0) side.
  const int loFace = axis == 0 ? 1 : 2, hiFace = axis == 0 ? 3 : 0;
  lo.hidden[loFace] = {from + d, to - d, shared};
  hi.hidden[hiFace] = {from + d, to - d, shared};
  auto at = [&](float u, float v) {
    Vec3 p(0, lo.base.y, 0);
    p[axis] = u;
    p[across] = v;
    return p;
  };
  // Seen from outside, left to right: for a wall facing -Z or +X the coordinate grows.
  for (int end = 0; end < 2; ++end) {
    const float v = end == 0 ? from + d : to - d;
    Vec3 out(0);
    out[across] = end == 0 ? -1.0f : 1.0f;
    const bool grows = (across == 2) == (end == 0);  // facing -Z, or facing +X
    Vec3 a = at(grows ? loEdge : hiEdge, v), b = at(grows ? hiEdge : loEdge, v);
    plan.gapWalls.push_back({a, b, shared, out});
  }
}

void AddBuildings(CityPlan& plan, const CityPlan::Block& block) {
  const CityParams& p = plan.params;
  WorldRandom rng(WorldRandom::Hash(p.seed, block.i, block.j));
  const float sw = p.sidewalkWidth;
  const float x0 = block.x0 + sw, x1 = block.x1 - sw, z0 = block.z0 + sw, z1 = block.z1 - sw;
  const int nx = 2 + rng.Below(2), nz = 2 + rng.Below(2);
  std::vector<float> cutsX{x0}, cutsZ{z0};
  for (int k = 1; k < nx; ++k) cutsX.push_back(x0 + (x1 - x0) * (float(k) / nx + rng.Range(-0.1f, 0.1f)));
  for (int k = 1; k < nz; ++k) cutsZ.push_back(z0 + (z1 - z0) * (float(k) / nz + rng.Range(-0.1f, 0.1f)));
  cutsX.push_back(x1);
  cutsZ.push_back(z1);
  // Taller towards the middle of the city.
  const float halfExtent = 0.5f * std::max(plan.maxX - plan.minX, plan.maxZ - plan.minZ);
  const Vec3 mid((block.x0 + block.x1) * 0.5f, 0, (block.z0 + block.z1) * 0.5f);
  const float centrality = 1.0f - std::clamp(glm::length(mid - p.center) / (halfExtent * 0.95f), 0.0f, 1.0f);
  const Color* palette = p.style == 0 ? OLD_TOWN : DOWNTOWN;
  std::vector<int> lot(nx * nz, -1);  // building index per lot
  for (int a = 0; a < nx; ++a)
    for (int b = 0; b < nz; ++b) {
      bool inner = a > 0 && a < nx - 1 && b > 0 && b < nz - 1;
      if (inner || rng.Chance(0.06f)) {
        // A courtyard: a tree instead of a building.
        plan.trees.push_back(Vec3((cutsX[a] + cutsX[a + 1]) * 0.5f, 0.15f, (cutsZ[b] + cutsZ[b + 1]) * 0.5f));
        continue;
      }
      float gap = rng.Range(0.4f, 1.6f);
      float bx0 = cutsX[a] + (a == 0 ? rng.Range(0.0f, 1.2f) : gap * 0.5f);
      float bx1 = cutsX[a + 1] - (a == nx - 1 ? rng.Range(0.0f, 1.2f) : gap * 0.5f);
      float bz0 = cutsZ[b] + (b == 0 ? rng.Range(0.0f, 1.2f) : gap * 0.5f);
      float bz1 = cutsZ[b + 1] - (b == nz - 1 ? rng.Range(0.0f, 1.2f) : gap * 0.5f);
      if (bx1 - bx0 < 6 || bz1 - bz0 < 6) continue;
      float r = rng.Uniform();
      float h = p.minHeight + (p.maxHeight - p.minHeight) * (0.2f + 0.8f * centrality) * std::pow(r, 1.6f);
      int floors = std::max(2, int(std::lround(h / FLOOR_HEIGHT)));
      CityPlan::Building bld;
      bld.size = Vec3(bx1 - bx0, floors * FLOOR_HEIGHT + 0.6f, bz1 - bz0);
      bld.base = Vec3((bx0 + bx1) * 0.5f, 0.15f, (bz0 + bz1) * 0.5f);
      bld.wall = palette[rng.Below(8)] * Color(rng.Range(0.94f, 1.04f), rng.Range(0.94f, 1.04f),
                                               rng.Range(0.94f, 1.04f), 1);
      bld.trim = p.style == 0 ? Color(0.96f, 0.94f, 0.9f, 1) : Color(0.3f, 0.33f, 0.37f, 1);
      if (p.style == 0 && floors <= 5 && rng.Chance(0.55f)) bld.roof = 1;
      else if (floors >= 6 && rng.Chance(0.35f)) bld.roof = 2;
      lot[a * nz + b] = int(plan.buildings.size());
      plan.buildings.push_back(bld);
    }
  for (int a = 0; a < nx; ++a)
    for (int b = 0; b < nz; ++b) {
      const int here = lot[a * nz + b];
      if (here < 0) continue;
      if (a + 1 < nx && lot[(a + 1) * nz + b] >= 0)
        HideSharedWalls(plan, plan.buildings[here], plan.buildings[lot[(a + 1) * nz + b]], 0);
      if (b + 1 < nz && lot[a * nz + b + 1] >= 0)
        HideSharedWalls(plan, plan.buildings[here], plan.buildings[lot[a * nz + b + 1]], 2);
    }
}

// Where the lamps of a pavement edge `len` long stand: the first one's distance from the
// edge's start and how many there are, LAMP_SPACING apart.
struct LampRow {
  float start;
  int slots;
};
LampRow LampSlots(float len) {
  const int slots = int((len - 2 * CORNER_CLEARANCE) / LAMP_SPACING) + 1;
  return {(len - (slots - 1) * LAMP_SPACING) * 0.5f, slots};
}

// Lamps, benches, bins, bollards and trees along one pavement edge from `a` to `b`;
// `toRoad` points from the pavement to the road.
void FurnishEdge(CityPlan& plan, Vec3 a, Vec3 b, Vec3 toRoad, bool lamps, WorldRandom& rng) {
  const float sw = plan.params.sidewalkWidth;
  Vec3 along = b - a;
  float len = glm::length(along);
  if (len < 2 * CORNER_CLEARANCE) return;
  along /= len;
  const float yawRoad = engine::HeadingDeg(toRoad);
  auto at = [&](float s, float fromKerb) { return a + along * s - toRoad * fromKerb + Vec3(0, 0.15f, 0); };
  const auto [start, slots] = LampSlots(len);
  for (int k = 0; k < slots; ++k) {
    float s = start + k * LAMP_SPACING;
    if (lamps) plan.props.push_back({Kind::Lamp, at(s, 0.6f), yawRoad});
    if (plan.params.style == 0 && k + 1 < slots) plan.trees.push_back(at(s + LAMP_SPACING * 0.5f, 1.3f));
  }
  if (rng.Chance(0.4f)) {
    float s = start + LAMP_SPACING * (rng.Below(std::max(1, slots - 1)) + 0.3f);
    plan.props.push_back({Kind::Bench, at(s, sw - 0.7f), yawRoad});
    plan.props.push_back({Kind::Bin, at(s + 1.6f, sw - 0.5f), yawRoad});
  } else if (rng.Chance(0.35f)) {
    plan.props.push_back({Kind::Bin, at(start + LAMP_SPACING * 0.5f, 0.55f), yawRoad});
  }
  // A bollard at one corner of each edge (so one at every corner of the block) keeps
  // cars off the crossing.
  plan.props.push_back({Kind::Bollard, at(1.6f, 0.45f), yawRoad});
}

// The signs and cones of one pavement edge (its own dice, so that the older furniture
// stands where it always stood): a speed-limit sign by the kerb a few metres before the
// junction that the traffic on the near lane drives to, facing that traffic; now and then
// a row of cones along the kerb between two lamps, pavement works.
void SignAndConesOnEdge(CityPlan& plan, Vec3 a, Vec3 b, Vec3 toRoad, WorldRandom& rng) {
  Vec3 along = b - a;
  const float len = glm::length(along);
  if (len < 2 * CORNER_CLEARANCE) return;
  along /= len;
  auto at = [&](float s, float fromKerb) { return a + along * s - toRoad * fromKerb + Vec3(0, 0.15f, 0); };
  // Traffic keeps right: the near lane runs with the pavement on its right-hand side.
  const Vec3 traffic(toRoad.z, 0, -toRoad.x);
  if (rng.Chance(0.5f)) {
    const bool towardB = glm::dot(traffic, along) > 0;
    const float s = towardB ? len - SIGN_BEFORE_CORNER : SIGN_BEFORE_CORNER;
    plan.props.push_back({Kind::Sign, at(s, 0.5f), engine::HeadingDeg(-traffic)});
  }
  if (rng.Chance(0.1f)) {
    const auto [start, slots] = LampSlots(len);
    const float mid = start + LAMP_SPACING * (rng.Below(std::max(1, slots - 1)) + 0.25f);
    for (int k = 0; k < 4; ++k)
      plan.props.push_back({Kind::Cone, at(mid + 1.5f * (k - 1.5f), rng.Range(0.45f, 0.6f)), rng.Range(0.0f, 360.0f)});
  }
}

void FurnishBlock(CityPlan& plan, const CityPlan::Block& blk) {
  WorldRandom rng(WorldRandom::Hash(plan.params.seed, blk.i * 31 + 7, blk.j * 17 + 3));
  // Lamps stand on the north and east pavements of each block, so each street is lit
  // from one side only (one lamp per 26 m is plenty in low light and halves the props).
  FurnishEdge(plan, {blk.x0, 0, blk.z1}, {blk.x1, 0, blk.z1}, {0, 0, 1}, true, rng);
  FurnishEdge(plan, {blk.x1, 0, blk.z0}, {blk.x1, 0, blk.z1}, {1, 0, 0}, true, rng);
  FurnishEdge(plan, {blk.x0, 0, blk.z0}, {blk.x1, 0, blk.z0}, {0, 0, -1}, false, rng);
  FurnishEdge(plan, {blk.x0, 0, blk.z0}, {blk.x0, 0, blk.z1}, {-1, 0, 0}, false, rng);
  WorldRandom roadside(WorldRandom::Hash(plan.params.seed, blk.i * 31 + 1009, blk.j * 17 + 2003));
  SignAndConesOnEdge(plan, {blk.x0, 0, blk.z1}, {blk.x1, 0, blk.z1}, {0, 0, 1}, roadside);
  SignAndConesOnEdge(plan, {blk.x1, 0, blk.z0}, {blk.x1, 0, blk.z1}, {1, 0, 0}, roadside);
  SignAndConesOnEdge(plan, {blk.x0, 0, blk.z0}, {blk.x1, 0, blk.z0}, {0, 0, -1}, roadside);
  SignAndConesOnEdge(plan, {blk.x0, 0, blk.z0}, {blk.x0, 0, blk.z1}, {-1, 0, 0}, roadside);
  if (blk.kind != CityPlan::BlockKind::Open) return;
  // A plaza: fence runs along two sides, a few trees, a hoarding at a corner.
  const float sw = plan.params.sidewalkWidth;
  float x0 = blk.x0 + sw + 0.5f, x1 = blk.x1 - sw - 0.5f, z0 = blk.z0 + sw + 0.5f;
  for (int k = 0; k < 6; ++k) {
    plan.props.push_back({Kind::Fence, Vec3(x0 + 1.2f + 2.4f * k, 0.15f, z0), 0});
    plan.props.push_back({Kind::Fence, Vec3(x1 - 1.2f - 2.4f * k, 0.15f, z0), 0});
  }
  plan.hoardings.push_back({Vec3(x1 - 6, 0.15f, blk.z1 - sw - 3), 0, rng.Below(3)});
}

void AddExit(CityPlan& plan, const std::string& spec) {
  const CityParams& p = plan.params;
  std::istringstream in(spec);
  std::string side;
  int index = -1;
  in >> side >> index;
  const float half = p.roadWidth * 0.5f;
  bool alongX = side == "east" || side == "west";
  int count = alongX ? int(plan.zs.size()) : int(plan.xs.size());
  if ((side != "east" && side != "west" && side != "north" && side != "south") || index < 0 || index >= count) {
    engine::Log::Warning("City exit '" + spec + "' names no street side and index; skipped");
    return;
  }
  CityPlan::Segment seg;
  seg.exit = true;
  CityPlan::Exit ex;
  if (side == "east") {
    seg.a = {plan.xs.back() + half, 0, plan.zs[index]};
    seg.b = ex.edge = {plan.maxX, 0, plan.zs[index]};
    ex.direction = {1, 0, 0};
  } else if (side == "west") {
    seg.a = {plan.xs.front() - half, 0, plan.zs[index]};
    seg.b = ex.edge = {plan.minX, 0, plan.zs[index]};
    ex.direction = {-1, 0, 0};
  } else if (side == "north") {
    seg.a = {plan.xs[index], 0, plan.zs.back() + half};
    seg.b = ex.edge = {plan.xs[index], 0, plan.maxZ};
    ex.direction = {0, 0, 1};
  } else {
    seg.a = {plan.xs[index], 0, plan.zs.front() - half};
    seg.b = ex.edge = {plan.xs[index], 0, plan.minZ};
    ex.direction = {0, 0, -1};
  }
  plan.segments.push_back(seg);
  plan.exits.push_back(ex);
  // Hoardings along the way in, set back on the verge and facing the traffic.
  Vec3 side1(ex.direction.z, 0, -ex.direction.x);
  Vec3 mid = (seg.a + seg.b) * 0.5f;
  // Turned towards the traffic coming in, which drives against `direction`.
  plan.hoardings.push_back({mid + side1 * 14.0f, engine::HeadingDeg(ex.direction) - 25.0f, index % 3});
}

}  // namespace

const char* PropModelName(CityPlan::PropKind kind) {
  switch (kind) {
    case Kind::Lamp: return "prop/street_lamp";
    case Kind::Bench: return "prop/bench";
    case Kind::Bin: return "prop/bin";
    case Kind::Bollard: return "prop/bollard";
    case Kind::Fence: return "prop/fence";
    case Kind::Sign: return "prop/street_sign";
    default: return "prop/traffic_cone";
  }
}

CityPlan PlanCity(const CityParams& params) {
  CityPlan plan;
  plan.params = params;
  CityParams& p = plan.params;
  p.blocksX = std::clamp(p.blocksX, 1, 32);
  p.blocksZ = std::clamp(p.blocksZ, 1, 32);
  plan.pitch = p.blockSize + p.roadWidth + 2 * p.sidewalkWidth;
  for (int i = 0; i <= p.blocksX; ++i) plan.xs.push_back(p.center.x + (i - p.blocksX * 0.5f) * plan.pitch);
  for (int j = 0; j <= p.blocksZ; ++j) plan.zs.push_back(p.center.z + (j - p.blocksZ * 0.5f) * plan.pitch);
  const float half = p.roadWidth * 0.5f;
  const float outer = half + p.sidewalkWidth + p.margin;
  plan.minX = plan.xs.front() - outer;
  plan.maxX = plan.xs.back() + outer;
  plan.minZ = plan.zs.front() - outer;
  plan.maxZ = plan.zs.back() + outer;

  for (float x : plan.xs)
    for (float z : plan.zs) plan.junctions.push_back({x, 0, z});
  for (size_t j = 0; j < plan.zs.size(); ++j)
    for (int i = 0; i < p.blocksX; ++i) {
      bool tunnel = p.tunnelAxis == 0 && int(j) == p.tunnelLine && i == p.tunnelSegment;
      plan.segments.push_back({{plan.xs[i] + half, 0, plan.zs[j]}, {plan.xs[i + 1] - half, 0, plan.zs[j]}, tunnel});
    }
  for (size_t i = 0; i < plan.xs.size(); ++i)
    for (int j = 0; j < p.blocksZ; ++j) {
      bool tunnel = p.tunnelAxis == 1 && int(i) == p.tunnelLine && j == p.tunnelSegment;
      plan.segments.push_back({{plan.xs[i], 0, plan.zs[j] + half}, {plan.xs[i], 0, plan.zs[j + 1] - half}, tunnel});
    }
  for (const CityPlan::Segment& s : plan.segments)
    if (s.tunnel) {
      plan.hasTunnel = true;
      // The bore: from portal to portal, wall to wall, road to ceiling.
      plan.tunnelCenter = (s.a + s.b) * 0.5f + Vec3(0, CityPlan::TUNNEL_CLEARANCE * 0.5f, 0);
      float len = p.blockSize;
      float across = p.roadWidth + 2 * CityPlan::TUNNEL_WALKWAY;
      plan.tunnelSize = p.tunnelAxis == 0 ? Vec3(len, CityPlan::TUNNEL_CLEARANCE, across)
                                          : Vec3(across, CityPlan::TUNNEL_CLEARANCE, len);
    }

  for (int i = 0; i < p.blocksX; ++i)
    for (int j = 0; j < p.blocksZ; ++j) {
      CityPlan::Block blk;
      blk.i = i;
      blk.j = j;
      blk.x0 = plan.xs[i] + half;
      blk.x1 = plan.xs[i + 1] - half;
      blk.z0 = plan.zs[j] + half;
      blk.z1 = plan.zs[j + 1] - half;
      if (plan.hasTunnel && IsDeck(p, i, j)) blk.kind = CityPlan::BlockKind::Deck;
      else if (Listed(p.reservedBlocks, i, j)) blk.kind = CityPlan::BlockKind::Reserved;
      else if (Listed(p.openBlocks, i, j)) blk.kind = CityPlan::BlockKind::Open;
      plan.blocks.push_back(blk);
      if (blk.kind == CityPlan::BlockKind::Built) AddBuildings(plan, blk);
      if (blk.kind != CityPlan::BlockKind::Deck) FurnishBlock(plan, blk);
    }
  for (const std::string& e : p.exits) AddExit(plan, e);
  return plan;
}

}  // namespace tarmac
