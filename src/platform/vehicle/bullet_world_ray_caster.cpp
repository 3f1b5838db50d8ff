/*
 * Finds what a wheel's ray strikes in a Bullet world. Cast runs the ray with a callback that
 * rejects unwanted objects before they can become the closest hit, then copies the result into the
 * caller's WheelRayHit.
 */
#include "platform/vehicle/bullet_world_ray_caster.h"

#include <btBulletCollisionCommon.h>

namespace engine {
namespace {

// Closest hit that is neither the car itself nor something without contact response
// (triggers): a wheel must not stand on a zone volume.
struct WheelRayCallback : public btCollisionWorld::ClosestRayResultCallback {
  WheelRayCallback(const btVector3& from, const btVector3& to, const btCollisionObject* ignore)
      : ClosestRayResultCallback(from, to), ignore(ignore) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (obj == ignore || !obj->hasContactResponse()) return false;
    // The base check applies the group and mask filter, so dropping this call would make the mask
    // set in Cast useless.
    return ClosestRayResultCallback::needsCollision(proxy);
  }

  const btCollisionObject* ignore;
};

}  // namespace

BulletWorldRayCaster::BulletWorldRayCaster(btCollisionWorld* world, const btCollisionObject* ignore, int mask)
    : world_(world), ignore_(ignore), mask_(mask) {}

bool BulletWorldRayCaster::Cast(const btVector3& from, const btVector3& to, WheelRayHit& hit) {
  if (!world_) return false;
  WheelRayCallback cb(from, to, ignore_);
  cb.m_collisionFilterMask = mask_;
  world_->rayTest(from, to, cb);
  // On a miss, as with no world, `hit` keeps its old contents, so callers must test the return
  // value first.
  if (!cb.hasHit()) return false;
  hit.point = cb.m_hitPointWorld;
  hit.normal = cb.m_hitNormalWorld.normalized();
  hit.object = cb.m_collisionObject;
  hit.grip = surfaceGrip_ ? surfaceGrip_(cb.m_collisionObject) : 1.0f;
  return true;
}

}  // namespace engine
