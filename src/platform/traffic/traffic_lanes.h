#pragma once
#include <memory>

#include "platform/core/component.h"
#include "platform/traffic/lane_graph.h"

namespace engine {

// Puts a road network at traffic's disposal while enabled. The world's generators build
// the graph (on a worker thread if they like) and hand it over with SetGraph.
class TrafficLanes : public Component {
 public:
  void SetGraph(std::shared_ptr<const LaneGraph> graph);
  const std::shared_ptr<const LaneGraph>& graph() const { return graph_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::shared_ptr<const LaneGraph> graph_;
  bool registered_ = false;
};

}  // namespace engine
