#pragma once
// A driver for the zone streaming's drives (its end-to-end test and its benchmark): holds
// the steering key that turns the car towards a point AIM_AHEAD metres on along its lane
// of the world's lane graph, going straight on through junctions. The car's own pedals
// and steering do the rest, as under a player's thumbs.
#include <algorithm>
#include <cmath>

#include "platform/core/math.h"
#include "platform/traffic/lane_graph.h"

namespace tarmac::e2e {

class ZoneLaneDriver {
 public:
  enum class Steer { None, Left, Right };
  static constexpr float AIM_AHEAD = 25.0f;
  // Lanes whose centre line passes this close count as the car's (a junction has several).
  static constexpr float LANE_REACH = 3.0f;
  // Below this sine of the angle to the aim point the wheel is left alone.
  static constexpr float DEAD_ZONE = 0.01f;

  explicit ZoneLaneDriver(const engine::LaneGraph& graph) : graph_(graph) {}

  // The steering key to hold for a car at `at` facing `forward` (+X is its right when it
  // faces +Z).
  Steer Decide(engine::Vec3 at, engine::Vec3 forward) const {
    const engine::Vec3 to = AimPoint(at, forward) - at;
    const float side = (forward.z * to.x - forward.x * to.z) / std::max(0.01f, std::hypot(to.x, to.z));
    if (side > DEAD_ZONE) return Steer::Right;
    if (side < -DEAD_ZONE) return Steer::Left;
    return Steer::None;
  }

  // Of the lanes within reach, the aim point straightest ahead of the car.
  engine::Vec3 AimPoint(engine::Vec3 at, engine::Vec3 forward) const {
    engine::Vec3 best = at + forward * AIM_AHEAD;
    float bestDot = -2.0f;
    for (int lane = 0; lane < static_cast<int>(graph_.lanes.size()); ++lane) {
      float along = 0;
      if (!Closest(lane, at, along)) continue;
      if (glm::dot(graph_.DirectionAt(lane, along), forward) < 0.5f) continue;  // the other way
      const engine::Vec3 aim = Ahead(lane, along + AIM_AHEAD);
      engine::Vec3 dir = aim - at;
      dir.y = 0;
      const float len = glm::length(dir);
      const float dot = len > 0 ? glm::dot(dir / len, forward) : -1.0f;
      if (dot > bestDot) bestDot = dot, best = aim;
    }
    if (bestDot < -1.5f) {  // off every lane: back towards the nearest one
      const engine::LaneGraph::Nearest near = graph_.FindNearest(at);
      if (near.lane >= 0) best = Ahead(near.lane, near.distanceAlong + AIM_AHEAD);
    }
    return best;
  }

  // Metres from the nearest lane's centre line, on the ground plane.
  float OffLane(engine::Vec3 at) const { return graph_.FindNearest(at).offset; }

 private:
  // Whether the lane passes within LANE_REACH of `at`; `along` is the closest point.
  bool Closest(int lane, engine::Vec3 at, float& along) const {
    const auto& pts = graph_.lanes[lane].points;
    float walked = 0, bestDist = LANE_REACH;
    bool found = false;
    for (size_t i = 1; i < pts.size(); ++i) {
      const engine::Vec2 a(pts[i - 1].x, pts[i - 1].z), b(pts[i].x, pts[i].z), p(at.x, at.z);
      const engine::Vec2 ab = b - a;
      const float len2 = glm::dot(ab, ab);
      const float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
      const float d = glm::length(p - (a + ab * t));
      if (d < bestDist) bestDist = d, along = walked + std::sqrt(len2) * t, found = true;
      walked += std::sqrt(len2);
    }
    return found;
  }
  // The point `along` metres from the lane's start, on to the straightest successor.
  engine::Vec3 Ahead(int lane, float along) const {
    for (int hops = 0; hops < 8 && along > graph_.Length(lane) && !graph_.lanes[lane].successors.empty(); ++hops) {
      const engine::Vec3 dir = graph_.DirectionAt(lane, graph_.Length(lane));
      along -= graph_.Length(lane);
      int next = graph_.lanes[lane].successors.front();
      for (int s : graph_.lanes[lane].successors)
        if (glm::dot(graph_.DirectionAt(s, 0), dir) > glm::dot(graph_.DirectionAt(next, 0), dir)) next = s;
      lane = next;
    }
    return graph_.PointAt(lane, along);
  }

  const engine::LaneGraph& graph_;
};

}  // namespace tarmac::e2e
