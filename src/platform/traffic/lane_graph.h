#pragma once
// The road network as traffic sees it: nodes where lanes begin and end, and directed
// lanes between them. Plain data with no engine state, so a world generator can build
// it on a worker thread and hand it to the traffic package as it is.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/core/math.h"

namespace engine {

struct LaneNode {
  Vec3 position{0, 0, 0};
  // The node lies inside a junction (traffic must yield and may turn here).
  bool junction = false;
};

struct Lane {
  int from = -1;  // node the lane starts at
  int to = -1;    // node it ends at: traffic drives from `from` to `to`
  // Centre line from the start node's position to the end node's; at least two points.
  std::vector<Vec3> points;
  float speedLimit = 13.9f;  // m/s
  float width = 3.5f;        // m
  // Lane indices a car may take at `to`.
  std::vector<int> successors;
  // A connector through a junction (a turn or a straight crossing).
  bool junction = false;
};

struct LaneGraph {
  std::vector<LaneNode> nodes;
  std::vector<Lane> lanes;

  int AddNode(Vec3 position, bool junction = false) {
    nodes.push_back({position, junction});
    return static_cast<int>(nodes.size()) - 1;
  }
  // `shape` runs from the start node to the end node; empty means a straight lane.
  int AddLane(int from, int to, float speedLimit, float width, std::vector<Vec3> shape = {}, bool junction = false) {
    Lane lane;
    lane.from = from;
    lane.to = to;
    lane.speedLimit = speedLimit;
    lane.width = width;
    lane.junction = junction;
    lane.points = shape.size() >= 2 ? std::move(shape) : std::vector<Vec3>{nodes[from].position, nodes[to].position};
    lanes.push_back(std::move(lane));
    return static_cast<int>(lanes.size()) - 1;
  }
  // Every lane leaving a lane's end node becomes its successor, except the lane that
  // goes straight back to where it came from (no U-turns).
  void LinkSuccessors() {
    std::vector<std::vector<int>> leaving(nodes.size());
    for (int i = 0; i < static_cast<int>(lanes.size()); ++i) leaving[lanes[i].from].push_back(i);
    for (Lane& lane : lanes) {
      lane.successors.clear();
      for (int next : leaving[lane.to])
        if (lanes[next].to != lane.from) lane.successors.push_back(next);
    }
  }

  float Length(int lane) const {
    const auto& p = lanes[lane].points;
    float len = 0;
    for (size_t i = 1; i < p.size(); ++i) len += glm::length(p[i] - p[i - 1]);
    return len;
  }
  // Point `distance` metres along a lane (clamped to its ends).
  Vec3 PointAt(int lane, float distance) const {
    const auto& p = lanes[lane].points;
    for (size_t i = 1; i < p.size(); ++i) {
      float seg = glm::length(p[i] - p[i - 1]);
      if (distance <= seg && seg > 0) return p[i - 1] + (p[i] - p[i - 1]) * (distance / seg);
      distance -= seg;
    }
    return p.back();
  }
  // Unit direction of travel `distance` metres along a lane.
  Vec3 DirectionAt(int lane, float distance) const {
    const auto& p = lanes[lane].points;
    for (size_t i = 1; i < p.size(); ++i) {
      float seg = glm::length(p[i] - p[i - 1]);
      if ((distance <= seg || i + 1 == p.size()) && seg > 0) return (p[i] - p[i - 1]) / seg;
      distance -= seg;
    }
    return {0, 0, 1};
  }

  struct Nearest {
    int lane = -1;
    float distanceAlong = 0;  // metres from the lane's start
    float offset = std::numeric_limits<float>::max();  // metres from the centre line, on the ground plane
    Vec3 point{0, 0, 0};
  };
  // The lane whose centre line passes closest to `p` on the ground plane (heights ignored
  // unless two lanes are equally close). Linear in the number of segments.
  Nearest FindNearest(Vec3 p) const {
    Nearest best;
    float bestScore = std::numeric_limits<float>::max();
    for (int l = 0; l < static_cast<int>(lanes.size()); ++l) {
      const auto& pts = lanes[l].points;
      float along = 0;
      for (size_t i = 1; i < pts.size(); ++i) {
        Vec3 a = pts[i - 1], b = pts[i];
        Vec2 ab(b.x - a.x, b.z - a.z), ap(p.x - a.x, p.z - a.z);
        float len2 = glm::dot(ab, ab);
        float t = len2 > 0 ? std::clamp(glm::dot(ap, ab) / len2, 0.0f, 1.0f) : 0.0f;
        Vec3 q = a + (b - a) * t;
        float flat = glm::length(Vec2(p.x - q.x, p.z - q.z));
        float score = flat + 0.001f * std::abs(p.y - q.y);
        if (score < bestScore) {
          bestScore = score;
          best = {l, along + std::sqrt(len2) * t, flat, q};
        }
        along += std::sqrt(len2);
      }
    }
    return best;
  }
};

}  // namespace engine
