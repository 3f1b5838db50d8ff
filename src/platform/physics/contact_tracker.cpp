/*
 * Turns Bullet's contact manifolds into enter and exit reports. Each Gather starts a new step,
 * marks or begins a pair for the manifolds that touch, then queues exits for pairs left unmarked
 * and enters for new ones. Remove and ReplaceBodyCollider end or repair pairs between those
 * passes, when a tag or a collider goes away. Reports read through the pair's tags, so a pair has
 * to be removed while both tags are still alive.
 */
#include "platform/physics/contact_tracker.h"

#include <algorithm>
#include <climits>

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "platform/core/game_object.h"
#include "platform/physics/body_tag.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/collider.h"
#include "platform/physics/report_queue.h"
#include "platform/physics/rigidbody.h"

namespace engine {

namespace {
// Shapes overlap from this separation on (m). Solids get a hair of slack: a body
// resting on the ground hovers around zero.
constexpr float TRIGGER_ENTER_DISTANCE = 0.0f;
constexpr float SOLID_ENTER_DISTANCE = 0.001f;

// The collider of `tag` that a manifold point with shape index `index` belongs to.
Collider* ColliderAt(const BodyTag* tag, int index) {
  // An object with its own collider needs no index; only a body's compound has to look up which
  // child was hit.
  if (tag->collider) return tag->collider;
  return tag->rigidbody ? tag->rigidbody->ColliderForShape(index) : nullptr;
}

Vec3 CurrentVelocity(const BodyTag* tag) {
  return tag->rigidbody ? tag->rigidbody->velocity() : Vec3(0);
}

GameObject* ColliderObject(const BodyTag* tag) { return tag->collider ? tag->collider->gameObject() : nullptr; }
}  // namespace

// Contacts on different children of a body share the body's tag, so a body resting on the ground
// with four colliders makes one pair, not four.
BodyTag* BodyTag::owner() { return rigidbody ? &rigidbody->tag_ : this; }

GameObject* BodyTag::ownerObject() const {
  if (rigidbody) return rigidbody->gameObject();
  return collider ? collider->gameObject() : nullptr;
}

std::size_t ContactTracker::triggerPairCount() const {
  return static_cast<std::size_t>(std::count_if(pairs_.begin(), pairs_.end(), [](auto& kv) { return kv.second.trigger; }));
}

// The order number only rises. It sorts the reports and, compared with firstNew_, tells a pair
// begun in this step from an ongoing one.
ContactTracker::Pair& ContactTracker::Begin(const Key& key, bool trigger, BodyTag* a, BodyTag* b) {
  Pair& p = pairs_[key];
  p.trigger = trigger;
  p.a = a;
  p.b = b;
  p.order = nextOrder_++;
  p.seen = step_;
  return p;
}

void ContactTracker::Gather(btDispatcher& dispatcher) {
  ++step_;
  firstNew_ = nextOrder_;
  const std::uint64_t firstNew = firstNew_;
  const int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    // An empty manifold does not mark its pair as seen, so a pair whose manifolds have all run out
    // of points ends in this step.
    if (m->getNumContacts() == 0) continue;
    BodyTag* t0 = TagOf(m->getBody0());
    BodyTag* t1 = TagOf(m->getBody1());
    if (!t0 || !t1) continue;
    if (t0->isTrigger || t1->isTrigger) GatherTrigger(*m, t0, t1);
    else GatherCollision(*m, t0, t1);
  }

  // Leaves first, then enters, each in the order the pairs began: the same run gives
  // the same sequence of reports.
  std::vector<const Pair*> ended, begun;
  for (auto& [key, p] : pairs_) {
    if (p.seen != step_) ended.push_back(&p);
    else if (p.order >= firstNew) begun.push_back(&p);
  }
  auto byOrder = [](const Pair* x, const Pair* y) { return x->order < y->order; };
  std::sort(ended.begin(), ended.end(), byOrder);
  std::sort(begun.begin(), begun.end(), byOrder);
  for (const Pair* p : ended) ReportExit(*p, true, true);
  for (const Pair* p : begun) ReportEnter(*p);
  // Erasing waits until the reports are queued, because the ended list points into the map.
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    if (it->second.seen != step_) {
      it = pairs_.erase(it);
    } else {
      // Points serve only the enter report. The pair itself stays, so that the next step knows the
      // contact is not new.
      it->second.points.clear();
      it->second.points.shrink_to_fit();
      ++it;
    }
  }
}

void ContactTracker::GatherTrigger(btPersistentManifold& m, BodyTag* t0, BodyTag* t1) {
  // The trigger side: the sensor; of two sensors the one not riding on a body.
  bool firstIsTrigger = t0->isTrigger && (!t1->isTrigger || !t0->hasRigidbody() || t1->hasRigidbody());
  // Of two sensors, one riding on a body and one static, the static one becomes the trigger side.
  // If both or neither ride on a body, the first one does.
  BodyTag* trig = firstIsTrigger ? t0 : t1;
  BodyTag* other = firstIsTrigger ? t1 : t0;
  int deepest = 0;
  for (int k = 1; k < m.getNumContacts(); ++k)
    if (m.getContactPoint(k).getDistance() < m.getContactPoint(deepest).getDistance()) deepest = k;
  const btManifoldPoint& pt = m.getContactPoint(deepest);
  BodyTag* otherOwner = other->owner();
  // The shape index matters only for a compound, and it must be read from the other object's side
  // of the point.
  const int otherIndex = other->collider ? -1 : (firstIsTrigger ? pt.m_index1 : pt.m_index0);
  Key key = MakeKey(trig, otherOwner);
  auto it = pairs_.find(key);
  if (it != pairs_.end() && it->second.trigger) {
    Pair& p = it->second;
    // An ongoing pair lives on while its manifold holds points, even at a positive distance;
    // overlap is required only to enter. This keeps a body at the edge from flickering in and out.
    p.seen = step_;
    // A pair that began this step names the body's first collider (hierarchy order)
    // that is inside, whichever manifold came first.
    if (p.order >= firstNew_ && pt.getDistance() <= TRIGGER_ENTER_DISTANCE && otherIndex >= 0 &&
        otherIndex < p.bIndex) {
      // If child 4 was stored first, a manifold for child 1 replaces it, and a later one for child
      // 3 changes nothing.
      p.bIndex = otherIndex;
      p.bCollider = ColliderAt(other, otherIndex);
    }
    return;
  }
  if (pt.getDistance() > TRIGGER_ENTER_DISTANCE) return;
  Pair& p = Begin(key, true, trig, otherOwner);
  p.aCollider = trig->collider;
  // INT_MAX means no child index is known, so any real index compares lower.
  p.bIndex = otherIndex < 0 ? INT_MAX : otherIndex;
  p.bCollider = ColliderAt(other, otherIndex);
}

void ContactTracker::GatherCollision(btPersistentManifold& m, BodyTag* t0, BodyTag* t1) {
  BodyTag* a = t0->owner();
  BodyTag* b = t1->owner();
  Key key = MakeKey(a, b);
  auto it = pairs_.find(key);
  Pair* p = it != pairs_.end() ? &it->second : nullptr;
  if (p && p->order < firstNew_) {
    p->seen = step_;  // an ongoing contact: the manifold still holds points
    return;
  }
  if (!p) {
    float closest = m.getContactPoint(0).getDistance();
    for (int k = 1; k < m.getNumContacts(); ++k) closest = std::min(closest, m.getContactPoint(k).getDistance());
    // Bullet also keeps points that are still apart. A closest distance of 0.004 begins nothing
    // here, and the manifold is looked at again in the next step.
    if (closest > SOLID_ENTER_DISTANCE) return;
    p = &Begin(key, false, a, b);
    // Provisional: the first point below overwrites both with the colliders that touched there.
    p->aCollider = ColliderAt(t0, -1);
    p->bCollider = ColliderAt(t1, -1);
  }
  // Points as seen from a. A pair that began this step may have several manifolds
  // (children of a compound), each listing the bodies either way round.
  const bool flipped = (p->a != a);
  for (int k = 0; k < m.getNumContacts(); ++k) {
    const btManifoldPoint& pt = m.getContactPoint(k);
    PhysicsReport::Point out;
    out.point = ToVec3((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
    // Bullet's normal points from the manifold's second body to its first, so it needs turning
    // only when the pair lists the bodies the other way round.
    Vec3 normalTowards0 = ToVec3(pt.m_normalWorldOnB);
    out.normal = flipped ? -normalTowards0 : normalTowards0;
    out.separation = pt.getDistance();
    out.impulse = pt.getAppliedImpulse();
    Collider* c0 = ColliderAt(t0, pt.m_index0);
    Collider* c1 = ColliderAt(t1, pt.m_index1);
    out.thisCollider = flipped ? c1 : c0;
    out.otherCollider = flipped ? c0 : c1;
    // Adds up over all manifolds of the pair: two points with upward normals and impulses 3 and 5
    // give 8 upwards.
    p->impulseOnA += out.normal * out.impulse;
    // True for the pair's first point only, so that point alone decides the relative velocity and
    // the named colliders.
    if (p->points.empty()) {
      const BodyTag* pa = flipped ? t1 : t0;
      const BodyTag* pb = flipped ? t0 : t1;
      auto pointVel = [&](const BodyTag* t) {
        const Rigidbody* rb = t->rigidbody;
        if (!rb || !rb->body()) return Vec3(0);
        // A point on a body moves with the linear velocity plus the spin crossed with the arm from
        // the centre of mass: 2 rad/s on a perpendicular arm of 0.5 m adds 1 m/s. Pre-step values
        // are used because the solver has already changed the current ones.
        btVector3 r = ToBt(out.point) - rb->body()->getCenterOfMassPosition();
        return ToVec3(rb->preStepLinear_ + rb->preStepAngular_.cross(r));
      };
      p->relVelOfBFromA = pointVel(pb) - pointVel(pa);
      p->aCollider = out.thisCollider.Get();
      p->bCollider = out.otherCollider.Get();
    }
    p->points.push_back(std::move(out));
  }
}

void ContactTracker::ReportEnter(const Pair& p) {
  if (p.trigger) {
    PhysicsReport toTrigger;
    toTrigger.kind = PhysicsReport::Kind::TriggerEnter;
    toTrigger.receiver = ColliderObject(p.a);
    toTrigger.other = p.bCollider;
    PhysicsReport toOther = toTrigger;
    toOther.receiver = p.b->ownerObject();
    toOther.other = p.aCollider;
    queue_.Push(std::move(toTrigger));
    queue_.Push(std::move(toOther));
    return;
  }
  PhysicsReport toA;
  toA.kind = PhysicsReport::Kind::CollisionEnter;
  toA.receiver = p.a->ownerObject();
  toA.other = p.bCollider;
  toA.otherBody = p.b->rigidbody;
  toA.otherObject = p.b->ownerObject();
  toA.contacts = p.points;
  toA.relativeVelocity = p.relVelOfBFromA;
  toA.impulse = p.impulseOnA;
  PhysicsReport toB;
  toB.kind = PhysicsReport::Kind::CollisionEnter;
  toB.receiver = p.b->ownerObject();
  toB.other = p.aCollider;
  toB.otherBody = p.a->rigidbody;
  toB.otherObject = p.a->ownerObject();
  // The other side gets a mirrored view: normals and colliders swap, while separation and impulse
  // size hold for both.
  for (const auto& pt : p.points) {
    PhysicsReport::Point q = pt;
    q.normal = -pt.normal;
    std::swap(q.thisCollider, q.otherCollider);
    toB.contacts.push_back(std::move(q));
  }
  toB.relativeVelocity = -p.relVelOfBFromA;
  toB.impulse = -p.impulseOnA;
  queue_.Push(std::move(toA));
  queue_.Push(std::move(toB));
}

// The flags choose which sides hear of the end, so that a side being removed gets no report.
void ContactTracker::ReportExit(const Pair& p, bool toA, bool toB) {
  if (p.trigger) {
    if (toA) {
      PhysicsReport r;
      r.kind = PhysicsReport::Kind::TriggerExit;
      r.receiver = ColliderObject(p.a);
      r.other = p.bCollider;
      queue_.Push(std::move(r));
    }
    if (toB) {
      PhysicsReport r;
      r.kind = PhysicsReport::Kind::TriggerExit;
      r.receiver = p.b->ownerObject();
      r.other = p.aCollider;
      queue_.Push(std::move(r));
    }
    return;
  }
  // An exit has no contact point to measure at, so the bodies' current velocities are used without
  // any spin part.
  Vec3 rel = CurrentVelocity(p.b) - CurrentVelocity(p.a);
  if (toA) {
    PhysicsReport r;
    r.kind = PhysicsReport::Kind::CollisionExit;
    r.receiver = p.a->ownerObject();
    r.other = p.bCollider;
    r.otherBody = p.b->rigidbody;
    r.otherObject = p.b->ownerObject();
    r.relativeVelocity = rel;
    queue_.Push(std::move(r));
  }
  if (toB) {
    PhysicsReport r;
    r.kind = PhysicsReport::Kind::CollisionExit;
    r.receiver = p.b->ownerObject();
    r.other = p.aCollider;
    r.otherBody = p.a->rigidbody;
    r.otherObject = p.a->ownerObject();
    r.relativeVelocity = -rel;
    queue_.Push(std::move(r));
  }
}

// Ends the pairs that involve this tag and tells only the opposite side.
void ContactTracker::Remove(const BodyTag* tag) {
  std::vector<std::pair<Key, const Pair*>> hit;
  for (auto& [key, p] : pairs_)
    if (p.a == tag || p.b == tag) hit.emplace_back(key, &p);
  // Sorting by age keeps the reports independent of the map's iteration order.
  std::sort(hit.begin(), hit.end(), [](auto& x, auto& y) { return x.second->order < y.second->order; });
  for (auto& [key, p] : hit) ReportExit(*p, p->a != tag, p->b != tag);
  for (auto& [key, p] : hit) pairs_.erase(key);
}

// With a replacement, the contact goes on silently and later reports name the new collider. With
// null, the pair ends and only the side opposite the body is told.
void ContactTracker::ReplaceBodyCollider(const BodyTag* body, const Collider* gone, Collider* replacement) {
  std::vector<std::pair<Key, const Pair*>> ended;
  for (auto& [key, p] : pairs_) {
    const bool onA = (p.a == body && p.aCollider == gone);
    const bool onB = (p.b == body && p.bCollider == gone);
    if (!onA && !onB) continue;
    if (!replacement) {
      ended.emplace_back(key, &p);
      continue;
    }
    if (onA) p.aCollider = replacement;
    if (onB) p.bCollider = replacement;
  }
  std::sort(ended.begin(), ended.end(), [](auto& x, auto& y) { return x.second->order < y.second->order; });
  for (auto& [key, p] : ended) ReportExit(*p, !(p->a == body), !(p->b == body));
  for (auto& [key, p] : ended) pairs_.erase(key);
}

}  // namespace engine
