/*
 * Turns city segments and road centre lines into nodes and directed lanes of one graph. AddCity
 * lays a lane pair per segment, gathers the lane ends by junction, then joins them with
 * connectors; AddRoad lays a pair along a polyline. Both find their shared ends through EndNode,
 * and Finish links the lanes and hands the graph over, so it comes after the last road.
 */
#include "world/lane_graph_builder.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace tarmac {

using engine::Vec2;
using engine::Vec3;

namespace {

// Drops the height: heading +Z gives +X.
Vec3 RightOf(Vec3 d) { return Vec3(d.z, 0, -d.x); }

struct Mouth {
  int node;
  Vec3 dir;  // direction of travel at the node
};
// `in` holds the nodes where lanes arrive at the junction, `out` those where lanes leave it.
struct Junction {
  std::vector<Mouth> in, out;
};

// Where two ground-plane lines p + s·d and q - t·e cross (the corner of a turn).
Vec3 Corner(Vec3 p, Vec3 d, Vec3 q, Vec3 e) {
  float det = d.x * e.z - d.z * e.x;
  // Nearly parallel directions have no usable crossing, so the midpoint stands in and the division
  // below stays finite.
  if (std::abs(det) < 1e-4f) return (p + q) * 0.5f;
  Vec3 w = q - p;
  float s = (w.x * e.z - w.z * e.x) / det;
  return p + d * s;
}

// A quadratic curve with the corner as control point, so it leaves along inDir and arrives along
// outDir. From (0, 0) heading +Z to (10, 10) heading +X in x-z, the corner is (0, 10) and the
// middle point (2.5, 7.5). Nearly straight passages keep just their two ends.
std::vector<Vec3> TurnShape(Vec3 from, Vec3 inDir, Vec3 to, Vec3 outDir) {
  if (glm::dot(inDir, outDir) > 0.95f) return {from, to};
  Vec3 c = Corner(from, inDir, to, outDir);
  std::vector<Vec3> pts;
  const int n = 6;
  for (int k = 0; k <= n; ++k) {
    float t = float(k) / n;
    pts.push_back((1 - t) * (1 - t) * from + 2 * (1 - t) * t * c + t * t * to);
  }
  return pts;
}

std::vector<Vec3> OffsetLine(const std::vector<Vec3>& line, float offset) {
  std::vector<Vec3> out(line.size());
  for (size_t i = 0; i < line.size(); ++i) {
    // The direction at a point comes from its neighbours on both sides, or from one side at the
    // line's ends. Coinciding neighbours fall back to +Z rather than normalising a zero vector.
    Vec3 d = line[std::min(i + 1, line.size() - 1)] - line[i == 0 ? 0 : i - 1];
    d.y = 0;
    d = glm::length(d) > 1e-5f ? glm::normalize(d) : Vec3(0, 0, 1);
    out[i] = line[i] + RightOf(d) * offset;
  }
  return out;
}

}  // namespace

// Returns the first node in range, not the nearest, and that node keeps its own position and
// junction flag. Height counts in the distance.
int LaneGraphBuilder::EndNode(Vec3 p, bool junction) {
  for (int n : endNodes_)
    if (glm::length(graph_.nodes[n].position - p) < MERGE_DISTANCE) return n;
  int n = graph_.AddNode(p, junction);
  endNodes_.push_back(n);
  return n;
}

void LaneGraphBuilder::AddCity(const CityPlan& plan) {
  const float half = plan.params.roadWidth * 0.5f;
  const float off = half * 0.45f;
  // With a road 8 m wide, half is 4, the lanes sit 1.8 m off the centre line and are 2.8 m wide.
  const float width = std::min(3.5f, half * 0.7f);
  std::map<std::pair<long, long>, Junction> junctions;
  auto junctionAt = [&](Vec3 p) -> Junction& {
    // Rounding to 0.1 m gives segments that reach the same junction one key despite small float
    // differences.
    return junctions[{std::lround(p.x * 10), std::lround(p.z * 10)}];
  };
  for (const CityPlan::Segment& s : plan.segments) {
    Vec3 d = s.b - s.a;
    float len = glm::length(d);
    // Also keeps the division below away from zero.
    if (len < 1) continue;
    d /= len;
    Vec3 r = RightOf(d);
    int fa = graph_.AddNode(s.a + r * off);
    // An exit's far end is shared with the road beyond and gets no junction; other ends are joined
    // by connectors instead.
    int bb = s.exit ? EndNode(s.b - r * off) : graph_.AddNode(s.b - r * off);
    int fb = s.exit ? EndNode(s.b + r * off) : graph_.AddNode(s.b + r * off);
    int ba = graph_.AddNode(s.a - r * off);
    graph_.AddLane(fa, fb, CITY_SPEED, width);
    graph_.AddLane(bb, ba, CITY_SPEED, width);
    // The junction's centre lies half a road width beyond the segment's end.
    Junction& ja = junctionAt(s.a - d * half);
    ja.in.push_back({ba, -d});
    ja.out.push_back({fa, d});
    if (!s.exit) {
      Junction& jb = junctionAt(s.b + d * half);
      jb.in.push_back({fb, d});
      jb.out.push_back({bb, -d});
    }
  }
  for (auto& [key, j] : junctions)
    for (const Mouth& in : j.in)
      for (const Mouth& out : j.out) {
        if (glm::dot(in.dir, out.dir) < -0.9f) continue;  // no U-turns
        const Vec3 from = graph_.nodes[in.node].position, to = graph_.nodes[out.node].position;
        float speed = glm::dot(in.dir, out.dir) > 0.9f ? CITY_SPEED : TURN_SPEED;
        graph_.AddLane(in.node, out.node, speed, width, TurnShape(from, in.dir, to, out.dir), true);
      }
}

void LaneGraphBuilder::AddRoad(const std::vector<Vec3>& line, float laneOffset, float width, float speed) {
  if (line.size() < 2) return;
  std::vector<Vec3> fwd = OffsetLine(line, laneOffset);
  std::vector<Vec3> back = OffsetLine(line, -laneOffset);
  // Reversed so that the lane left of the line runs the other way, which puts it on its own
  // driver's right.
  std::reverse(back.begin(), back.end());
  int f0 = EndNode(fwd.front()), f1 = EndNode(fwd.back());
  int b0 = EndNode(back.front()), b1 = EndNode(back.back());
  // The shared end nodes may sit a little off this road's own line: start and end there.
  fwd.front() = graph_.nodes[f0].position;
  fwd.back() = graph_.nodes[f1].position;
  back.front() = graph_.nodes[b0].position;
  back.back() = graph_.nodes[b1].position;
  graph_.AddLane(f0, f1, speed, width, fwd);
  graph_.AddLane(b0, b1, speed, width, back);
}

std::shared_ptr<engine::LaneGraph> LaneGraphBuilder::Finish() {
  graph_.LinkSuccessors();
  auto out = std::make_shared<engine::LaneGraph>(std::move(graph_));
  // endNodes_ holds indices into the graph just moved out, so both must be reset together.
  graph_ = engine::LaneGraph();
  endNodes_.clear();
  return out;
}

}  // namespace tarmac
