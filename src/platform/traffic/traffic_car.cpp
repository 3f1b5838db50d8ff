/*
 * Turns a hard knock into the crashed state and clears all driving state when a car is put on a
 * lane; TrafficManager acts on those fields each physics step.
 */
#include "platform/traffic/traffic_car.h"

#include "platform/core/game_object.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"

namespace engine {

void TrafficCar::Awake() { body_ = gameObject()->GetComponent<Rigidbody>(); }

void TrafficCar::OnCollisionEnter(const Collision& collision) {
  if (!collision.rigidbody || crashed) return;  // the road and the buildings hold still
  Vec3 v = collision.relativeVelocity;
  // Vertical speed is left out: (2, 9, 2) m/s counts as about 2.8 and the car drives on.
  if (glm::length(Vec2(v.x, v.z)) > KNOCK_SPEED) crashed = true;
}

void TrafficCar::PlaceOnLane(std::shared_ptr<const LaneGraph> g, int laneIndex, float distance) {
  graph = std::move(g);
  lane = laneIndex;
  along = distance;
  speed = 0;
  crashed = false;
  crashedTime = 0;
  waitingAtJunction = false;
  // -1 makes Drive draw a successor at its next step.
  nextLane = -1;
  sincePlaced = 0;
  reservedLane = -1;
  onReserved = false;
  requestedLane = -1;
  requestTicket = 0;
  if (!graph || lane < 0) return;
  Vec3 p = graph->PointAt(lane, along) + Vec3(0, 0.05f, 0);
  Vec3 d = graph->DirectionAt(lane, along);
  // Dropping the slope keeps the car level.
  Quat q = LookRotation(Vec3(d.x, 0, d.z));
  transform().SetPositionAndRotation(p, q);
  if (body_) {
    body_->SetVelocity({0, 0, 0});
    body_->SetAngularVelocity({0, 0, 0});
  }
}

}  // namespace engine
