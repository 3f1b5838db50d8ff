#pragma once
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/traffic/lane_graph.h"

namespace engine {

class Engine;

// A place on a lane of one of the registered graphs.
struct LanePosition {
  std::shared_ptr<const LaneGraph> graph;
  int lane = -1;
  float along = 0;
};

// Every road network the loaded scenes offer to traffic.
class TrafficNetwork : public EngineSystem {
 public:
  static TrafficNetwork& Of(Engine& engine);

  void Add(const void* owner, std::shared_ptr<const LaneGraph> graph);
  void Remove(const void* owner);
  bool empty() const { return entries_.empty(); }
  // Bumped whenever a graph comes or goes, so cars on a removed graph can be let go.
  unsigned version() const { return version_; }
  bool Contains(const LaneGraph* g) const;

  // A random lane position between minRadius and maxRadius of `center` (ground plane),
  // off junctions; nothing after `attempts` tries.
  std::optional<LanePosition> RandomPositionInRing(Vec3 center, float minRadius, float maxRadius, std::mt19937& rng,
                                                   int attempts = 24) const;

 private:
  struct Entry {
    const void* owner;
    std::shared_ptr<const LaneGraph> graph;
  };
  std::vector<Entry> entries_;
  unsigned version_ = 0;
};

}  // namespace engine
