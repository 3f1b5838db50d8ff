#pragma once
// Wheel rays into the scene's physics world: triggers and the car's own body are skipped,
// and only the layers the wheels may stand on are hit.
#include <cstdint>

#include "platform/core/object.h"
#include "platform/physics/raycast_hit.h"
#include "platform/vehicle/wheel_ray_caster.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;

class PhysicsWheelRayCaster : public WheelRayCaster {
 public:
  PhysicsWheelRayCaster(PhysicsWorld* world, Rigidbody* car, std::uint32_t layerMask = ALL_LAYERS)
      : world_(world), car_(car), layerMask_(layerMask) {}

  bool Cast(const btVector3& from, const btVector3& to, WheelRayHit& hit) override;
  void SetLayerMask(std::uint32_t mask) { layerMask_ = mask; }

 private:
  PhysicsWorld* world_;  // an engine system: lives as long as the engine
  Ref<Rigidbody> car_;
  std::uint32_t layerMask_;
};

}  // namespace engine
