#pragma once
#include "platform/core/component.h"
#include "platform/traffic/lane_graph.h"

namespace engine {

class TrafficManager;
class TrafficCar;

// Keeps traffic around its parent object (the player's car): once told to initialise it
// fills a ring of lanes around the car with cars from the manager and clears away those
// left far behind. Every car it creates is painted through the colour source on its own
// object (see traffic_paint.h).
class TrafficSpawner : public Component {
 public:
  float spawnMinRadius = 60.0f;   // m: closer than this cars would pop into view
  float spawnMaxRadius = 160.0f;
  float despawnRadius = 220.0f;
  int targetCars = 40;
  float checkInterval = 0.25f;    // s of game time between checks
  int maxSpawnsPerCheck = 6;

  void Initialize();
  bool initialized() const { return initialized_; }
  void Update() override;
  void OnDestroy() override;

  // Cars are never placed closer than this to another car or the player.
  static constexpr float CLEARANCE = 14.0f;
  // Nor closer than this short of a junction's mouth.
  static constexpr float JUNCTION_CLEARANCE = 30.0f;

 private:
  void Check();
  bool PlaceIsClear(Vec3 p) const;
  static bool TooCloseToJunction(const LaneGraph& g, int lane, float along);
  void Paint(TrafficCar& car);
  Vec3 Center() const;

  bool initialized_ = false;
  float untilCheck_ = 0;
  Ref<TrafficManager> manager_;
};

}  // namespace engine
