#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/param_table.h"
#include "world/world_generator.h"
#include "platform/traffic/lane_graph.h"

namespace tarmac {

struct LaneGraphParams {
  // Zone scenes whose streets and roads join the graph.
  std::vector<std::string> zoneScenes;
};

// The lane graph of the whole world, built on a worker from the zone scene files and the
// roads of the CountryGenerator on the same object, and offered to traffic through a
// TrafficLanes component on this object once it is ready. The zones come and go; their
// lanes stay in the graph (traffic only fills lanes around the player's car).
class WorldLaneGraph : public WorldGenerator {
 public:
  LaneGraphParams params;
  static const engine::ParamTable<LaneGraphParams>& Fields();

  // Null until built.
  const std::shared_ptr<const engine::LaneGraph>& graph() const { return graph_; }

 protected:
  Job MakeJob() override;
  void OnGenerated() override;

 private:
  std::shared_ptr<std::shared_ptr<const engine::LaneGraph>> result_;
  std::shared_ptr<const engine::LaneGraph> graph_;
};

}  // namespace tarmac
