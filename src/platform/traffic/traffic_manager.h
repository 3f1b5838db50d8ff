#pragma once
#include <random>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/field_traits.h"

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

 private:
  void Drive(TrafficCar& car, float dt);
  // Gap (m) to whatever is ahead of `car` and its speed; gap < 0 when nothing is.
  void FindLeader(const TrafficCar& car, float& gap, float& leaderSpeed) const;
  bool JunctionBusy(const TrafficCar& car, int nextLane) const;
  void AdvanceLane(TrafficCar& car);
  void Steer(TrafficCar& car, float dt);

  std::vector<Ref<TrafficCar>> active_;
  std::vector<Ref<TrafficCar>> pool_;
  Ref<GameObject> obstacleRef_;
  float obstacleLength_ = 4.5f;
  std::mt19937 rng_;
  size_t nextTemplate_ = 0;
};

}  // namespace engine
