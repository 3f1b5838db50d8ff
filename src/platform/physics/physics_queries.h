#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/physics/raycast_hit.h"

class btCollisionWorld;

namespace engine {

class Collider;
struct BodyTag;

// Ray casts, sphere casts and overlap tests against a Bullet world of tagged objects.
// The physics world applies pending changes before calling these.
class PhysicsQueries {
 public:
  static std::optional<RaycastHit> Raycast(btCollisionWorld& world, const RaycastQuery& q);
  static std::optional<RaycastHit> SphereCast(btCollisionWorld& world, const RaycastQuery& q);
  static std::vector<Collider*> OverlapSphere(btCollisionWorld& world, Vec3 center, float radius,
                                              std::uint32_t layerMask, bool hitTriggers);
  // Whether a query with these options may hit `tag`.
  static bool Accepts(const BodyTag& tag, std::uint32_t layerMask, bool hitTriggers, const void* ignoreBody);
  // The collider behind a hit: the object's own collider, or a body's compound child.
  static Collider* ColliderOf(const BodyTag& tag, int childIndex);
};

}  // namespace engine
