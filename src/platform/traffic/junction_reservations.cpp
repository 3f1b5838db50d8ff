/*
 * Works out which junction connectors run too close to each other and answers pair queries from a
 * table cached per lane graph. BuildConflicts sweeps the connectors' bounds from west to east and
 * measures exact distances only for pairs whose bounds are near. Its result is indexed by lane and
 * symmetric. TableFor builds a table on the first query for a graph and remembers the last one
 * used; Prune drops tables and that shortcut together.
 */
#include "platform/traffic/junction_reservations.h"

#include <algorithm>

namespace engine {

namespace {

struct Box {
  float minX, minZ, maxX, maxZ;
  // Compares each axis separately, so it may pass a pair that is farther apart diagonally but does
  // not drop one within the margin.
  bool Near(const Box& o, float margin) const {
    return minX - margin <= o.maxX && o.minX - margin <= maxX && minZ - margin <= o.maxZ && o.minZ - margin <= maxZ;
  }
};

// Needs at least one point, as the first one seeds the box. Height is ignored.
Box BoundsOf(const std::vector<Vec3>& pts) {
  Box b{pts[0].x, pts[0].z, pts[0].x, pts[0].z};
  for (const Vec3& p : pts) {
    b.minX = std::min(b.minX, p.x);
    b.maxX = std::max(b.maxX, p.x);
    b.minZ = std::min(b.minZ, p.z);
    b.maxZ = std::max(b.maxZ, p.z);
  }
  return b;
}

// The clamp keeps the nearest point on the segment: for p (5,3) and a segment from (0,0) to (4,0),
// t is 1.25, cut to 1, and the distance is about 3.16. A segment of zero length is treated as the
// point a.
float PointSegment(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 ab = b - a;
  float len2 = glm::dot(ab, ab);
  float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + ab * t));
}

// Closest approach of two ground-plane segments (they do not cross when this is > 0).
float SegmentSegment(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
  auto cross = [](Vec2 u, Vec2 v) { return u.x * v.y - u.y * v.x; };
  float d1 = cross(b - a, c - a), d2 = cross(b - a, d - a);
  float d3 = cross(d - c, a - c), d4 = cross(d - c, b - c);
  // Each segment's ends lie on opposite sides of the other's line, so they cross. Otherwise the
  // closest approach involves an endpoint, which the four distances below cover.
  if (((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0))) return 0;
  return std::min({PointSegment(a, c, d), PointSegment(b, c, d), PointSegment(c, a, b), PointSegment(d, a, b)});
}

// Stays at 1e9 when either line has fewer than two points.
float Closest(const std::vector<Vec3>& p, const std::vector<Vec3>& q) {
  float best = 1e9f;
  for (size_t i = 1; i < p.size(); ++i)
    for (size_t j = 1; j < q.size(); ++j)
      best = std::min(best, SegmentSegment({p[i - 1].x, p[i - 1].z}, {p[i].x, p[i].z}, {q[j - 1].x, q[j - 1].z},
                                           {q[j].x, q[j].z}));
  return best;
}

}  // namespace

std::vector<std::vector<int>> JunctionReservations::BuildConflicts(const LaneGraph& g) {
  std::vector<std::vector<int>> out(g.lanes.size());
  std::vector<int> connectors;
  std::vector<Box> boxes;
  for (int i = 0; i < static_cast<int>(g.lanes.size()); ++i)
    if (g.lanes[i].junction) {
      connectors.push_back(i);
      boxes.push_back(BoundsOf(g.lanes[i].points));
    }
  // Sorted by the west edge of their bounds, so each connector only meets its neighbours.
  std::vector<size_t> order(connectors.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return boxes[a].minX < boxes[b].minX; });
  for (size_t oi = 0; oi < order.size(); ++oi) {
    size_t i = order[oi];
    for (size_t oj = oi + 1; oj < order.size(); ++oj) {
      size_t j = order[oj];
      // Later boxes start at least as far east, so none of them can be near either and the scan
      // can stop.
      if (boxes[j].minX > boxes[i].maxX + CONFLICT_DISTANCE) break;
      if (!boxes[i].Near(boxes[j], CONFLICT_DISTANCE)) continue;
      const Lane& a = g.lanes[connectors[i]];
      const Lane& b = g.lanes[connectors[j]];
      // Connectors with the same `from` are not listed against each other, however close they run.
      if (a.from == b.from) continue;
      if (Closest(a.points, b.points) >= CONFLICT_DISTANCE) continue;
      out[connectors[i]].push_back(connectors[j]);
      out[connectors[j]].push_back(connectors[i]);
    }
  }
  // Conflict looks lanes up by binary search, and the sweep added them in west-edge order.
  for (auto& list : out) std::sort(list.begin(), list.end());
  return out;
}

const JunctionReservations::Table& JunctionReservations::TableFor(const std::shared_ptr<const LaneGraph>& g) {
  if (g.get() == lastGraph_ && lastTable_) return *lastTable_;
  auto it = tables_.find(g.get());
  if (it == tables_.end()) it = tables_.emplace(g.get(), Table{g, BuildConflicts(*g)}).first;
  lastGraph_ = g.get();
  lastTable_ = &it->second;
  return it->second;
}

bool JunctionReservations::Conflict(const std::shared_ptr<const LaneGraph>& g, int a, int b) {
  // A null graph or negative lane means no conflict. Otherwise a must be a lane index of this
  // graph, since it indexes the table directly.
  if (!g || a < 0 || b < 0) return false;
  const auto& list = TableFor(g).conflicts[a];
  return std::binary_search(list.begin(), list.end(), b);
}

void JunctionReservations::Prune(const std::function<bool(const LaneGraph*)>& keep) {
  for (auto it = tables_.begin(); it != tables_.end();)
    it = keep(it->first) ? std::next(it) : tables_.erase(it);
  // The remembered table may be among those erased, so the next lookup has to go through the map
  // again.
  lastGraph_ = nullptr;
  lastTable_ = nullptr;
}

}  // namespace engine
