/*
 * Answers ray, sphere-sweep and sphere-overlap queries on a Bullet world. A query first checks its
 * input and returns an empty result when that is unusable, then runs Bullet's test with a callback
 * object. Bullet asks the callback's filter about broadphase candidates and hands it the hits; the
 * closest one becomes a RaycastHit, while an overlap collects colliders. Body tags lead from
 * Bullet objects back to engine objects, and objects without a tag are skipped.
 */
#include "platform/physics/physics_queries.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

#include "platform/physics/body_tag.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace engine {

namespace {
struct Filter {
  std::uint32_t layerMask;
  bool hitTriggers;
  const void* ignoreBody;
  bool Pass(btBroadphaseProxy* proxy) const {
    const BodyTag* t = TagOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return t && PhysicsQueries::Accepts(*t, layerMask, hitTriggers, ignoreBody);
  }
};

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, Filter f) : ClosestRayResultCallback(from, to), filter(f) {}
  // Replaces Bullet's own group and mask test, so only the query's filter decides.
  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Pass(proxy); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // Bullet uses this one field for a triangle of a mesh and for a child of a compound; plain
    // shapes may give no info, hence -1. Overwriting is right because Bullet reports only hits at
    // least as close as the last, so the index belongs to the final hit.
    shapeIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
  }
  Filter filter;
  int shapeIndex = -1;
};

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
  SweepCallback(const btVector3& from, const btVector3& to, Filter f) : ClosestConvexResultCallback(from, to), filter(f) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Pass(proxy); }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    shapeIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
  }
  Filter filter;
  int shapeIndex = -1;
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  OverlapCallback(const btCollisionObject* probe, Filter f) : probe(probe), filter(f) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Pass(proxy); }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // Bullet also reports points where the shapes are still slightly apart; a positive distance
    // means no overlap.
    if (cp.getDistance() > 0) return 0;
    // The probe can arrive on either side, and the child index has to come from the other one.
    const bool firstIsProbe = w0->getCollisionObject() == probe;
    const btCollisionObject* other = firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject();
    // Several contact points can lead to the same collider, so it is added only once.
    if (const BodyTag* t = TagOf(other))
      if (Collider* c = PhysicsQueries::ColliderOf(*t, firstIsProbe ? index1 : index0))
        if (std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
    return 0;
  }
  const btCollisionObject* probe;
  Filter filter;
  std::vector<Collider*> found;
};

bool Usable(const RaycastQuery& q, btVector3& from, btVector3& to) {
  Vec3 d = q.direction;
  float len = glm::length(d);
  // The comparisons are negated so that NaN is refused as well: NaN > 0 is false.
  if (!(len > 1e-8f) || !std::isfinite(len) || !(q.maxDistance > 0)) return false;
  if (!std::isfinite(q.origin.x) || !std::isfinite(q.origin.y) || !std::isfinite(q.origin.z)) return false;
  from = ToBt(q.origin);
  // Normalizing makes maxDistance the true length whatever the direction's length: from the
  // origin, direction (0, 0, 2) with maxDistance 50 ends at (0, 0, 50).
  to = ToBt(q.origin + d / len * q.maxDistance);
  return true;
}

RaycastHit MakeHit(const btCollisionObject* obj, const btVector3& point, const btVector3& normal, float fraction,
                   float maxDistance, int shapeIndex) {
  RaycastHit hit;
  hit.point = ToVec3(point);
  hit.normal = glm::normalize(ToVec3(normal));
  // A fraction of 0.25 over 50 gives 12.5. For a sphere cast this is how far the centre travelled,
  // not the distance to the hit point.
  hit.distance = fraction * maxDistance;
  if (const BodyTag* t = TagOf(obj)) {
    hit.collider = PhysicsQueries::ColliderOf(*t, shapeIndex);
    hit.rigidbody = t->rigidbody;
    // Only a static mesh reports a triangle; a body's index names its compound child.
    if (t->collider && !t->rigidbody && obj->getCollisionShape()->isConcave()) hit.triangleIndex = shapeIndex;
  }
  return hit;
}
}  // namespace

bool PhysicsQueries::Accepts(const BodyTag& tag, std::uint32_t layerMask, bool hitTriggers, const void* ignoreBody) {
  // The layer is a bit position and must be below 32: mask 8 accepts layer 3 and refuses layer 2.
  if (!((layerMask >> tag.layer) & 1u)) return false;
  if (tag.isTrigger && !hitTriggers) return false;
  // Without the null check, a query that ignores no body would skip every collider that has none,
  // since both pointers are null.
  return !(ignoreBody && tag.rigidbody == ignoreBody);
}

Collider* PhysicsQueries::ColliderOf(const BodyTag& tag, int childIndex) {
  // A tag with its own collider needs no index; otherwise the body maps its compound child to a
  // collider.
  if (tag.collider) return tag.collider;
  if (!tag.rigidbody) return nullptr;
  return tag.rigidbody->ColliderForShape(childIndex);
}

std::optional<RaycastHit> PhysicsQueries::Raycast(btCollisionWorld& world, const RaycastQuery& q) {
  btVector3 from, to;
  if (!Usable(q, from, to)) return std::nullopt;
  RayCallback cb(from, to, Filter{q.layerMask, q.hitTriggers, q.ignoreBody});
  world.rayTest(from, to, cb);
  if (!cb.hasHit()) return std::nullopt;
  return MakeHit(cb.m_collisionObject, cb.m_hitPointWorld, cb.m_hitNormalWorld, cb.m_closestHitFraction,
                 q.maxDistance, cb.shapeIndex);
}

std::optional<RaycastHit> PhysicsQueries::SphereCast(btCollisionWorld& world, const RaycastQuery& q) {
  btVector3 from, to;
  if (!Usable(q, from, to) || !(q.radius > 0)) return std::nullopt;
  btSphereShape sphere(q.radius);
  SweepCallback cb(from, to, Filter{q.layerMask, q.hitTriggers, q.ignoreBody});
  world.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                        btTransform(btQuaternion::getIdentity(), to), cb);
  if (!cb.hasHit()) return std::nullopt;
  return MakeHit(cb.m_hitCollisionObject, cb.m_hitPointWorld, cb.m_hitNormalWorld, cb.m_closestHitFraction,
                 q.maxDistance, cb.shapeIndex);
}

std::vector<Collider*> PhysicsQueries::OverlapSphere(btCollisionWorld& world, Vec3 center, float radius,
                                                     std::uint32_t layerMask, bool hitTriggers) {
  if (!(radius > 0) || !std::isfinite(radius)) return {};
  btSphereShape sphere(radius);
  // The probe is never added to the world, so it and its shape only have to outlive the
  // contactTest call.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  OverlapCallback cb(&probe, Filter{layerMask, hitTriggers, nullptr});
  world.contactTest(&probe, cb);
  return cb.found;
}

}  // namespace engine
