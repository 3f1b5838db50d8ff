#pragma once
#include <memory>

#include "platform/core/component.h"
#include "platform/traffic/driver_model.h"
#include "platform/traffic/lane_graph.h"

namespace engine {

class Rigidbody;

// The driver of one traffic car (on each traffic car template, beside its Rigidbody).
// The traffic manager steps every driver once per physics step: it follows its lane's
// centre line at a speed from the driver model, and if something knocks it well off
// its lane it gives up steering and lets physics have it until it is cleared away.
class TrafficCar : public Component {
 public:
  // Tuning (scene fields).
  float length = 4.2f;           // m, bumper to bumper
  float speedFactor = 1.0f;      // share of the lane's speed limit this driver likes
  DriverModel model;

  // State.
  std::shared_ptr<const LaneGraph> graph;
  int lane = -1;
  float along = 0;   // metres from the lane's start
  float speed = 0;   // m/s along the lane
  bool crashed = false;
  float crashedTime = 0;
  bool waitingAtJunction = false;
  int nextLane = -1;  // chosen when the car enters `lane`
  float sincePlaced = 0;  // s: the body takes a step to reach a new placement

  Rigidbody* body() const { return body_; }
  void Awake() override;
  // Puts the car on a lane position, level, at rest.
  void PlaceOnLane(std::shared_ptr<const LaneGraph> g, int laneIndex, float distance);

  // How far off the centre line counts as knocked off the road.
  static constexpr float CRASH_OFFSET = 5.0f;

 private:
  Rigidbody* body_ = nullptr;
};

}  // namespace engine
