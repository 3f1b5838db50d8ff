/*
 * Bullet's broadphase asks about two proxies; the tags on their collision objects go to a static
 * rule that compares bodies, layers and movability, using no state but the layer matrix.
 */
#include "platform/physics/pair_filter.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include "platform/core/layers.h"
#include "platform/physics/body_tag.h"

namespace engine {

bool PairFilter::ShouldPair(const BodyTag& a, const BodyTag& b, const Layers& layers) {
  // Colliders without a body both have a null rigidbody, so the first test keeps two of them from
  // counting as one body.
  if (a.rigidbody && a.rigidbody == b.rigidbody) return false;
  if (!layers.Collides(a.layer, b.layer)) return false;
  if (a.isTrigger || b.isTrigger) return a.hasRigidbody() || b.hasRigidbody();
  return a.dynamic || b.dynamic;
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
  auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
  const BodyTag* a = TagOf(o0);
  const BodyTag* b = TagOf(o1);
  if (!a || !b) {
    // Objects that are not ours (query shapes): Bullet's own group and mask test.
    return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) &&
           (p1->m_collisionFilterGroup & p0->m_collisionFilterMask);
  }
  return ShouldPair(*a, *b, layers_);
}

}  // namespace engine
