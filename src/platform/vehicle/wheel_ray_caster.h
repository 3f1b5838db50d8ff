#pragma once
// How a wheel finds the road: one ray per wheel per fixed step. The game casts into the
// physics world; tests and the driving harness use an analytic ground.
#include <LinearMath/btVector3.h>

class btCollisionObject;

namespace engine {

struct WheelRayHit {
  btVector3 point{0, 0, 0};
  btVector3 normal{0, 1, 0};
  // Friction factor of the surface (1 = dry asphalt).
  float grip = 1.0f;
  // What was hit; null for the analytic ground.
  const btCollisionObject* object = nullptr;
};

class WheelRayCaster {
 public:
  virtual ~WheelRayCaster() = default;
  // Closest hit on the segment from `from` to `to`, ignoring the car's own body.
  virtual bool Cast(const btVector3& from, const btVector3& to, WheelRayHit& hit) = 0;
};

}  // namespace engine
