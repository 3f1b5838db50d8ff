#pragma once
// An endless plane as the road: flat for the test track, tilted for slope tests.
#include "platform/vehicle/wheel_ray_caster.h"

namespace engine {

class FlatGroundRayCaster : public WheelRayCaster {
 public:
  // Level ground at height `y`.
  explicit FlatGroundRayCaster(float y = 0.0f, float grip = 1.0f);
  // A plane through `point` with `normal`.
  FlatGroundRayCaster(const btVector3& point, const btVector3& normal, float grip = 1.0f);

  bool Cast(const btVector3& from, const btVector3& to, WheelRayHit& hit) override;

  // A slope rising along +Z by `grade` (0.15 for 15 %) through the origin.
  static FlatGroundRayCaster Slope(float grade, float grip = 1.0f);

  const btVector3& normal() const { return normal_; }
  const btVector3& point() const { return point_; }
  void SetGrip(float grip) { grip_ = grip; }

 private:
  btVector3 point_;
  btVector3 normal_;
  float grip_;
};

}  // namespace engine
