#pragma once
#include <random>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/field_traits.h"
#include "platform/traffic/junction_reservations.h"

namespace engine {

class TrafficCar;

// The traffic system's manager object. It owns every traffic car (they are its
// children, so destroying this object stops all traffic) and drives them all once a
// physics step. Spawners ask it for cars and give them back.
class TrafficManager : public Component {
 public:
  // Scene fields.
  std::vector<TemplateRef> carTemplates;
  int maxCars = 40;
  int seed = 1234;
  // Cars within this distance (m) of the player's car are dynamic bodies that take
  // knocks; farther ones ride their lanes as kinematic bodies, with no contacts with the
  // road to work out. A car switches back only `CONTACT_SLACK` farther out.
  float contactRadius = 25.0f;

  void Awake() override;
  void FixedUpdate() override;
  void OnDestroy() override;

  // A car placed on a lane, from the pool or new; `isNew` tells whether it was just
  // made from a template (the spawner paints new cars). Null when no template works.
  TrafficCar* TakeCar(bool& isNew);
  void ReturnCar(TrafficCar* car);
  int activeCount() const { return static_cast<int>(active_.size()); }
  const std::vector<Ref<TrafficCar>>& activeCars() const { return active_; }
  std::mt19937& rng() { return rng_; }

  // Something every driver must keep clear of (the player's car).
  void SetObstacle(GameObject* obstacle, float length) {
    obstacleRef_ = obstacle;
    obstacleLength_ = length;
  }

  // Speed through junction connectors, m/s.
  static constexpr float JUNCTION_SPEED = 7.0f;
  static constexpr float LOOK_AHEAD = 45.0f;
  // Beyond its braking distance a car asks for its junction this much before the mouth.
  static constexpr float REQUEST_MARGIN = 6.0f;
  // A crashed car's wheels drag it to a stop at this deceleration, m/s².
  static constexpr float WRECK_BRAKING = 6.0f;
  // Keeps a car near the contact radius from switching to and fro.
  static constexpr float CONTACT_SLACK = 10.0f;

 private:
  void Drive(TrafficCar& car, float dt);
  // Gap (m) to whatever is ahead of `car` and its speed; gap < 0 when nothing is.
  void FindLeader(const TrafficCar& car, float& gap, float& leaderSpeed) const;
  void TakeSnapshots();
  // Gap along the car's own path (its lane, the next one, and the lane after a junction)
  // to a body at `q` turned along `heading`; negative when that body is not in the way.
  float PathGap(const TrafficCar& car, Vec3 q, Vec3 heading, float otherLength) const;
  // Gives `car` the junction connector `connector` when no car inside the junction or
  // queued before it needs a crossing path and there is room beyond the junction.
  bool TryReserve(TrafficCar& car, int connector);
  bool FrontOfLane(const TrafficCar& car) const;
  bool ExitHasRoom(const TrafficCar& car, int connector) const;
  void UpdateReservation(TrafficCar& car);
  // Holds the car short of the junction ahead until it has the junction to itself.
  void ApproachJunction(TrafficCar& car, float toEnd, float& gap, float& leaderSpeed);
  void AdvanceLane(TrafficCar& car);
  void Steer(TrafficCar& car, float dt);
  // Within reach of the player's car a traffic car is a dynamic body that takes knocks.
  bool WantsContacts(const TrafficCar& car) const;
  void Wreck(TrafficCar& car, float dt);

  struct Snapshot {
    const TrafficCar* car;  // null for the player's car
    Vec3 position, heading;
    float length;
    Vec3 velocity;
  };
  std::vector<Snapshot> snapshots_;
  std::vector<Ref<TrafficCar>> active_;
  std::vector<Ref<TrafficCar>> pool_;
  Ref<GameObject> obstacleRef_;
  float obstacleLength_ = 4.5f;
  std::mt19937 rng_;
  size_t nextTemplate_ = 0;
  JunctionReservations junctions_;
  unsigned nextTicket_ = 0;
  unsigned networkVersion_ = 0;
};

}  // namespace engine
