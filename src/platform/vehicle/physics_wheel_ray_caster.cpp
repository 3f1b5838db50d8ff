/*
 * Turns a wheel's segment into a unit direction and a length for the world's raycast and copies
 * the result back; without a world the wheel finds no road.
 */
#include "platform/vehicle/physics_wheel_ray_caster.h"

#include "platform/physics/bullet_convert.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace engine {

bool PhysicsWheelRayCaster::Cast(const btVector3& from, const btVector3& to, WheelRayHit& hit) {
  if (!world_) return false;
  const btVector3 d = to - from;
  const float length = d.length();
  // Written negated so that a NaN length is refused too, besides one too short to divide by.
  if (!(length > 1e-6f)) return false;
  RaycastQuery q;
  q.origin = ToVec3(from);
  q.direction = ToVec3(d / length);
  q.maxDistance = length;
  q.layerMask = layerMask_;
  q.hitTriggers = false;
  q.ignoreBody = car_.Get();
  const auto r = world_->Raycast(q);
  if (!r) return false;
  hit.point = ToBt(r->point);
  hit.normal = ToBt(r->normal);
  hit.grip = 1.0f;
  hit.object = nullptr;
  return true;
}

}  // namespace engine
