#pragma once
// Wheel rays into a Bullet world, skipping the car's own body and trigger volumes.
#include <functional>

#include "platform/vehicle/wheel_ray_caster.h"

class btCollisionWorld;

namespace engine {

class BulletWorldRayCaster : public WheelRayCaster {
 public:
  // `ignore` is the car's own body. `mask` selects the collision groups the wheels stand on.
  BulletWorldRayCaster(btCollisionWorld* world, const btCollisionObject* ignore, int mask = -1);

  bool Cast(const btVector3& from, const btVector3& to, WheelRayHit& hit) override;
  void SetIgnored(const btCollisionObject* ignore) { ignore_ = ignore; }
  // Grip of a surface the wheel stands on (1 = dry asphalt); every surface grips 1 without it.
  void SetSurfaceGrip(std::function<float(const btCollisionObject*)> grip) { surfaceGrip_ = std::move(grip); }

 private:
  btCollisionWorld* world_;
  const btCollisionObject* ignore_;
  int mask_;
  std::function<float(const btCollisionObject*)> surfaceGrip_;
};

}  // namespace engine
