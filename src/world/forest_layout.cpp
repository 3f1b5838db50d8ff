/*
 * Turns the forest's settings into plain data that the mesher draws: a height grid, road and river
 * lines, a bridge span and a list of trees. PlanForest drives it, and each step feeds the next:
 * the road's heights decide where the bridge goes, both shape the land, and the trees are then set
 * down on the finished grid. Land heights and woods come from noise hashed from the seed, and tree
 * placement from a generator seeded with it, so the same settings give the same forest.
 */
#include "world/forest_layout.h"

#include "world/area_limits.h"

#include <algorithm>
#include <cmath>

#include "world/world_random.h"

namespace tarmac {

using engine::Vec2;
using engine::Vec3;

namespace {

float Smoothstep(float e0, float e1, float x) {
  float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// Value noise on a unit grid, smoothly interpolated; 0..1.
float ValueNoise(std::uint64_t seed, float x, float z) {
  float fx = std::floor(x), fz = std::floor(z);
  auto corner = [&](float cx, float cz) {
    // The offset keeps corner indices from going negative down to -1048576, and the top 24 bits of
    // the hash fit a float exactly, so the result stays just under 1.
    std::uint64_t h = WorldRandom::Hash(seed, std::uint64_t(std::int64_t(cx) + (1 << 20)),
                                        std::uint64_t(std::int64_t(cz) + (1 << 20)));
    return float(h >> 40) / float(1 << 24);
  };
  float tx = x - fx, tz = z - fz;
  tx = tx * tx * (3 - 2 * tx);
  tz = tz * tz * (3 - 2 * tz);
  float a = corner(fx, fz), b = corner(fx + 1, fz), c = corner(fx, fz + 1), d = corner(fx + 1, fz + 1);
  return engine::Lerp(engine::Lerp(a, b, tx), engine::Lerp(c, d, tx), tz);
}

// Four layers of noise, each with half the size and half the weight of the one before: a scale of
// 420 gives 420, 210, 105 and 52.5 m. Dividing by the summed weights (1.03125) keeps the result
// within 0..1.
float Fbm(std::uint64_t seed, float x, float z, float scale) {
  float sum = 0, amp = 0.55f, norm = 0;
  for (int o = 0; o < 4; ++o) {
    sum += amp * ValueNoise(seed + o * 7919, x / scale, z / scale);
    norm += amp;
    amp *= 0.5f;
    scale *= 0.5f;
  }
  return sum / norm;
}

struct LineHit {
  float distance;
  size_t index;  // the segment's first point
  float t;
};

// Works on the ground plane only, and the earlier segment wins a tie. With fewer than two points
// it returns index 0 at 1e9 m, so check the line's size before reading point index + 1.
LineHit Nearest(const std::vector<Vec3>& line, Vec3 p) {
  LineHit best{1e9f, 0, 0};
  for (size_t i = 1; i < line.size(); ++i) {
    Vec2 a(line[i - 1].x, line[i - 1].z), b(line[i].x, line[i].z), q(p.x, p.z);
    Vec2 ab = b - a;
    float len2 = glm::dot(ab, ab);
    float t = len2 > 0 ? std::clamp(glm::dot(q - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    float d = glm::length(q - (a + ab * t));
    if (d < best.distance) best = {d, i - 1, t};
  }
  return best;
}

// Ridges peak where their noise crosses 0.5 and vanish at 0 and 1. The max keeps pow off a
// negative base, which would give NaN. Outside the zone edge is negative, so the height is 0.
float NaturalHeight(const ForestParams& p, float x, float z) {
  float n = Fbm(p.seed, x, z, 420.0f);
  float ridge = 1.0f - std::abs(2.0f * Fbm(p.seed + 31, x, z, 650.0f) - 1.0f);
  float h = p.hillHeight * (std::pow(std::max(0.0f, n - 0.25f) / 0.75f, 1.3f) * 0.8f + 0.35f * ridge * ridge);
  float edge = std::min({x - p.min.x, p.max.x - x, z - p.min.y, p.max.y - z});
  return h * Smoothstep(0.0f, ForestPlan::EDGE_FADE, edge);
}

// The road's height along its line: the land smoothed out, no steeper than 8 %.
std::vector<float> RoadProfile(const ForestParams& p, const std::vector<Vec3>& line) {
  std::vector<float> h(line.size());
  for (size_t i = 0; i < line.size(); ++i) h[i] = NaturalHeight(p, line[i].x, line[i].z);
  // Averages up to 12 points on either side, about 70 m at the road's 6 m spacing. Near the ends
  // the window is cut short, which is why n is counted.
  const int window = 12;
  for (int pass = 0; pass < 3; ++pass) {
    std::vector<float> s(h.size());
    for (int i = 0; i < int(h.size()); ++i) {
      float sum = 0;
      int n = 0;
      for (int k = std::max(0, i - window); k <= std::min(int(h.size()) - 1, i + window); ++k, ++n) sum += h[k];
      s[i] = sum / n;
    }
    h = s;
  }
  // No steeper than MAX_GRADE: alternate passes from either end until it holds.
  constexpr float MAX_GRADE = 0.08f;
  // run[i] is the level distance from point i - 1 to point i, so the grade isn't affected by the
  // heights being changed.
  std::vector<float> run(line.size(), 0.0f);
  for (size_t i = 1; i < line.size(); ++i)
    run[i] = glm::length(Vec2(line[i].x - line[i - 1].x, line[i].z - line[i - 1].z));
  for (int pass = 0; pass < 4; ++pass) {
    for (size_t i = 1; i < h.size(); ++i)
      h[i] = std::clamp(h[i], h[i - 1] - MAX_GRADE * run[i], h[i - 1] + MAX_GRADE * run[i]);
    for (size_t i = h.size() - 1; i-- > 0;)
      h[i] = std::clamp(h[i], h[i + 1] - MAX_GRADE * run[i + 1], h[i + 1] + MAX_GRADE * run[i + 1]);
  }
  // Both ends come down to 0, where the road meets the roads of the persistent world at
  // the zone's edge: held inside a wedge of the same grade from each end (the clamp of a
  // function by bounds no steeper than it keeps its grade).
  std::vector<float> along(line.size(), 0.0f);
  for (size_t i = 1; i < line.size(); ++i) along[i] = along[i - 1] + run[i];
  for (size_t i = 0; i < h.size(); ++i) {
    // 50 m from an end the road may lie at most 0.08 * 50 = 4 m above or below 0, and at the end
    // itself exactly 0.
    float wedge = MAX_GRADE * std::min(along[i], along.back() - along[i]);
    h[i] = std::clamp(h[i], -wedge, wedge);
  }
  return h;
}

}  // namespace

// The curve passes through every control point: t = 0 gives p1, and the last point is added after
// the loop because each segment stops short of its end. Fewer than two points come back unchanged.
std::vector<Vec3> SmoothPath(const std::vector<Vec3>& c, float step) {
  std::vector<Vec3> out;
  if (c.size() < 2) return c;
  // Clamping repeats the first and last points as the missing neighbours of the end segments.
  auto at = [&](int i) { return c[std::clamp(i, 0, int(c.size()) - 1)]; };
  for (int i = 0; i + 1 < int(c.size()); ++i) {
    Vec3 p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
    int n = AreaLimits::Cells(glm::length(p2 - p1), step);
    for (int k = 0; k < n; ++k) {
      float t = float(k) / n, t2 = t * t, t3 = t2 * t;
      out.push_back(0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                            (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3));
    }
  }
  out.push_back(c.back());
  return out;
}

float DistanceToLine(const std::vector<Vec3>& line, Vec3 p) { return Nearest(line, p).distance; }

Vec3 ForestPlan::Vertex(int i, int j) const {
  return Vec3(params.min.x + i * (params.max.x - params.min.x) / nx, HeightAtVertex(i, j),
              params.min.y + j * (params.max.y - params.min.y) / nz);
}

float ForestPlan::GroundHeight(float x, float z) const {
  float fx = (x - params.min.x) / (params.max.x - params.min.x) * nx;
  float fz = (z - params.min.y) / (params.max.y - params.min.y) * nz;
  // Points outside the zone take the height of the nearest border. Stopping at nx - 1 puts x =
  // max.x in the last cell with u = 1, so i + 1 stays inside the grid.
  int i = std::clamp(int(std::floor(fx)), 0, nx - 1), j = std::clamp(int(std::floor(fz)), 0, nz - 1);
  float u = std::clamp(fx - i, 0.0f, 1.0f), v = std::clamp(fz - j, 0.0f, 1.0f);
  float h00 = HeightAtVertex(i, j), h10 = HeightAtVertex(i + 1, j), h01 = HeightAtVertex(i, j + 1),
        h11 = HeightAtVertex(i + 1, j + 1);
  // The cell is split from (i, j) to (i + 1, j + 1), as the terrain mesh is.
  if (u >= v) return h00 + u * (h10 - h00) + v * (h11 - h10);
  return h00 + v * (h01 - h00) + u * (h11 - h01);
}

// Noise below 0.38 is open meadow and above 0.58 full wood; 0.48 gives 0.5. The mesher colours the
// ground with the same function, so dark ground lies under the trees.
float ForestPlan::WoodDensity(float x, float z) const {
  return Smoothstep(0.38f, 0.58f, Fbm(params.seed + 99, x, z, 220.0f));
}

ForestPlan PlanForest(const ForestParams& params) {
  ForestPlan plan;
  plan.params = params;
  const ForestParams& p = plan.params;
  plan.nx = std::max(2, AreaLimits::Cells(p.max.x - p.min.x, p.cell));
  plan.nz = std::max(2, AreaLimits::Cells(p.max.y - p.min.y, p.cell));
  plan.riverLine = SmoothPath(p.river, 8.0f);
  // The river is level: any height given in its control points is dropped.
  for (Vec3& r : plan.riverLine) r.y = ForestPlan::WATER_LEVEL;
  plan.roadLine = SmoothPath(p.road, 6.0f);
  std::vector<float> profile = RoadProfile(p, plan.roadLine);
  for (size_t i = 0; i < plan.roadLine.size(); ++i) plan.roadLine[i].y = profile[i];

  // Where the road crosses the river it runs on a bridge, from wherever the valley falls
  // away under it on one side to where the land comes back up on the other.
  if (!plan.riverLine.empty() && plan.roadLine.size() > 2) {
    // The land as it would be without the road. This must carve the valley just as the height loop
    // below does, or the bridge would not fit the land: full bed within 9 m of the river, halfway
    // at 42 m, untouched from 75 m.
    auto valley = [&](Vec3 at) {
      float d = DistanceToLine(plan.riverLine, at);
      return engine::Lerp(NaturalHeight(p, at.x, at.z), ForestPlan::RIVER_BED, 1.0f - Smoothstep(9.0f, 75.0f, d));
    };
    // Only the road point closest to the river is taken, so a road gets one bridge at most, and
    // none if that point is 20 m or more away.
    int crossing = -1;
    float nearest = 1e9f;
    for (int i = 0; i < int(plan.roadLine.size()); ++i) {
      float d = DistanceToLine(plan.riverLine, plan.roadLine[i]);
      if (d < nearest) nearest = d, crossing = i;
    }
    if (nearest < 20.0f) {
      int from = crossing, to = crossing;
      const int last = int(plan.roadLine.size()) - 1;
      while (from > 0 && valley(plan.roadLine[from - 1]) < plan.roadLine[from - 1].y - 1.0f) --from;
      while (to < last && valley(plan.roadLine[to + 1]) < plan.roadLine[to + 1].y - 1.0f) ++to;
      // One point further out on each side, where the land is no more than 1 m below the road, so
      // the deck ends on the banks.
      plan.bridgeFrom = std::max(0, from - 1);
      plan.bridgeTo = std::min(last, to + 1);
    }
  }

  const float half = p.roadWidth * 0.5f;
  plan.heights.resize(size_t(plan.nx + 1) * (plan.nz + 1));
  for (int j = 0; j <= plan.nz; ++j)
    for (int i = 0; i <= plan.nx; ++i) {
      float x = p.min.x + i * (p.max.x - p.min.x) / plan.nx, z = p.min.y + j * (p.max.y - p.min.y) / plan.nz;
      float h = NaturalHeight(p, x, z);
      if (!plan.riverLine.empty()) {
        float d = DistanceToLine(plan.riverLine, {x, 0, z});
        h = engine::Lerp(h, ForestPlan::RIVER_BED, 1.0f - Smoothstep(9.0f, 75.0f, d));
      }
      if (plan.roadLine.size() >= 2) {
        LineHit hit = Nearest(plan.roadLine, {x, 0, z});
        const Vec3& a = plan.roadLine[hit.index];
        const Vec3& b = plan.roadLine[hit.index + 1];
        // Both comparisons are strict. With a bridge from 40 to 50, segments 41 to 49 leave the
        // valley open, while segment 40 still raises the land to meet the deck.
        bool onBridge = plan.bridgeFrom >= 0 && int(hit.index) > plan.bridgeFrom && int(hit.index) < plan.bridgeTo;
        if (!onBridge) {
          // Flat under the road out to where no terrain triangle that reaches the
          // shoulders has a corner outside (a cell's diagonal beyond the shoulder), so the
          // land never pokes through the road between grid points.
          float roadH = engine::Lerp(a.y, b.y, hit.t) - 0.3f;
          // With the defaults this is 4 + 1.5 + 12.5 * 1.45 = 23.6 m; 1.45 is just over the
          // diagonal of a square cell. The land then eases back over the next 40 m. The road is
          // blended after the river, so its bank wins where the two overlap.
          float flat = half + 1.5f + p.cell * 1.45f;
          float w = 1.0f - Smoothstep(flat, flat + 40.0f, hit.distance);
          h = engine::Lerp(h, roadH, w);
        }
      }
      plan.heights[size_t(j) * (plan.nx + 1) + i] = h;
    }

  WorldRandom rng(WorldRandom::Hash(p.seed, 4242));
  // The limit ends the search when little land is free, so the plan may hold fewer trees than
  // asked for.
  int attempts = p.trees * 8;
  while (int(plan.trees.size()) < p.trees && attempts-- > 0) {
    float x = rng.Range(p.min.x + 4, p.max.x - 4), z = rng.Range(p.min.y + 4, p.max.y - 4);
    float dRoad = DistanceToLine(plan.roadLine, {x, 0, z});
    float dRiver = plan.riverLine.empty() ? 1e9f : DistanceToLine(plan.riverLine, {x, 0, z});
    if (dRoad < half + 6.5f || dRiver < 13.0f) continue;
    // Woods and meadows: most trees stand where the land is wooded.
    float wood = plan.WoodDensity(x, z);
    // Even open meadow keeps 4 % of its candidates.
    if (!rng.Chance(0.04f + 0.96f * wood)) continue;
    // Reads plan.heights, so the grid must be complete before trees are placed.
    float y = plan.GroundHeight(x, z);
    int kind;
    // Near the road three in ten become bushes or rocks. High or dense land gets conifers only;
    // elsewhere a separate noise groups the autumn trees in patches.
    if (dRoad < half + 14 && rng.Chance(0.3f)) kind = rng.Chance(0.8f) ? 4 : 5;
    else if (y > 16 || wood > 0.7f) kind = rng.Chance(0.6f) ? 0 : 1;
    else kind = Fbm(p.seed + 5, x, z, 260.0f) > 0.6f ? 3 : (rng.Chance(0.55f) ? 2 : 0);
    plan.trees.push_back({{x, y - 0.2f, z}, rng.Range(0.9f, 1.6f), kind});
  }
  return plan;
}

}  // namespace tarmac
