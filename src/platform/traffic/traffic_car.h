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
  // The junction connector this car may drive through (-1: none) and whether it has got
  // onto it yet; held until its tail has left the junction.
  int reservedLane = -1;
  bool onReserved = false;
  // A connector asked for and not yet given, and the car's place in the queue for it.
  int requestedLane = -1;
  unsigned requestTicket = 0;

  Rigidbody* body() const { return body_; }
  void Awake() override;
  // A hard knock from another body (the player's car) ends the drive: the car is a
  // wreck from then on and only physics moves it.
  void OnCollisionEnter(const Collision& collision) override;
  // Puts the car on a lane position, level, at rest.
  void PlaceOnLane(std::shared_ptr<const LaneGraph> g, int laneIndex, float distance);

  // How far off the centre line counts as knocked off the road.
  static constexpr float CRASH_OFFSET = 5.0f;
  // Impact speed (m/s, on the ground plane) that knocks a car out of its lane.
  static constexpr float KNOCK_SPEED = 3.0f;

 private:
  Rigidbody* body_ = nullptr;
};

}  // namespace engine
