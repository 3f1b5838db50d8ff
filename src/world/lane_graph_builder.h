#pragma once
#include <memory>
#include <vector>

#include "world/city_layout.h"
#include "world/forest_layout.h"
#include "platform/traffic/lane_graph.h"

namespace tarmac {

// Builds the lane graph traffic follows from the world's plans: right-hand traffic, one
// lane each way. City streets get a lane per direction per segment and connectors
// through every junction (left, straight, right; no U-turns); the roads between zones
// and the forest road get a lane per direction along their whole line. Lanes that meet
// at a zone's edge share their end node, so traffic drives on from zone to road.
class LaneGraphBuilder {
 public:
  static constexpr float CITY_SPEED = 13.9f;     // 50 km/h
  static constexpr float ROAD_SPEED = 25.0f;     // 90 km/h between the zones
  static constexpr float FOREST_SPEED = 16.7f;   // 60 km/h on the winding road
  static constexpr float TURN_SPEED = 7.0f;
  static constexpr float MERGE_DISTANCE = 1.5f;  // end nodes this close become one

  void AddCity(const CityPlan& plan);
  // A two-way road along `line` (heights from the line): lanes `laneOffset` either side.
  void AddRoad(const std::vector<engine::Vec3>& line, float laneOffset, float width, float speed);

  // Links successors and hands the graph over; the builder is empty afterwards.
  std::shared_ptr<engine::LaneGraph> Finish();

  const engine::LaneGraph& graph() const { return graph_; }

 private:
  // A node at `p`, shared with an existing end node within MERGE_DISTANCE.
  int EndNode(engine::Vec3 p, bool junction = false);
  engine::LaneGraph graph_;
  std::vector<int> endNodes_;
};

}  // namespace tarmac
