/*
 * Drains queued physics reports in arrival order and turns each one into trigger or collision
 * callbacks on the receiver's components. Deliver walks the queue, DeliverOne fans a report out to
 * the components, and BuildCollision resolves its references into plain pointers just before a
 * handler runs. Handlers can change the scene, so liveness is tested around each call, not once
 * per report.
 */
#include "platform/physics/report_queue.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"

namespace engine {

namespace {
// A handler that keeps re-queuing reports (toggling a collider every call) must not
// hang the frame.
constexpr std::size_t MAX_REPORTS_PER_PASS = 100000;

bool BuildCollision(const PhysicsReport& r, Collision& out) {
  out.collider = r.other.Get();
  out.rigidbody = r.otherBody.Get();
  out.gameObject = r.otherObject.Get();
  // Only the other object is required; collider and rigidbody may be null in the result.
  if (!out.gameObject) return false;
  out.relativeVelocity = r.relativeVelocity;
  out.impulse = r.impulse;
  out.contacts.clear();
  for (const auto& p : r.contacts) {
    ContactPoint c;
    c.point = p.point;
    c.normal = p.normal;
    c.separation = p.separation;
    c.impulse = p.impulse;
    c.thisCollider = p.thisCollider.Get();
    c.otherCollider = p.otherCollider.Get();
    out.contacts.push_back(c);
  }
  return true;
}
}  // namespace

void ReportQueue::Deliver() {
  if (delivering_) return;  // the running pass picks up what was just queued
  delivering_ = true;
  std::size_t i = 0;
  // The size is read anew each turn, so reports pushed by a handler are reached, and a Clear from
  // a handler ends the loop.
  for (; i < queue_.size() && i < MAX_REPORTS_PER_PASS; ++i) {
    PhysicsReport r = std::move(queue_[i]);  // queue_ may grow during the call
    DeliverOne(r);
  }
  if (i < queue_.size()) Log::Error("Physics reports keep re-queuing themselves; dropped the rest of this pass");
  queue_.clear();
  delivering_ = false;
}

void ReportQueue::DeliverOne(const PhysicsReport& r) {
  GameObject* go = r.receiver.Get();
  if (!go || !go->activeInHierarchy()) return;
  // Copied first, because a handler that adds or removes components would invalidate a loop over
  // the object's own list.
  std::vector<Ref<Component>> targets;
  targets.reserve(go->components().size());
  for (auto& c : go->components()) targets.emplace_back(c.get());
  Collision collision;
  for (auto& ref : targets) {
    Component* c = ref.Get();
    if (!c || !c->isActiveAndEnabled()) continue;
    switch (r.kind) {
      case PhysicsReport::Kind::TriggerEnter:
      case PhysicsReport::Kind::TriggerExit: {
        Collider* other = r.other.Get();
        // The collider is gone for the remaining components too, so the whole report ends here.
        if (!other) return;
        if (r.kind == PhysicsReport::Kind::TriggerEnter) c->OnTriggerEnter(*other);
        else c->OnTriggerExit(*other);
        break;
      }
      case PhysicsReport::Kind::CollisionEnter:
      case PhysicsReport::Kind::CollisionExit:
        // Rebuilt per call: an earlier handler may have destroyed what it points at.
        if (!BuildCollision(r, collision)) return;
        if (r.kind == PhysicsReport::Kind::CollisionEnter) c->OnCollisionEnter(collision);
        else c->OnCollisionExit(collision);
        break;
    }
    // The receiver is resolved again before go is touched, as the handler may have destroyed it.
    if (!r.receiver.Get() || !go->activeInHierarchy()) return;
  }
}

}  // namespace engine
