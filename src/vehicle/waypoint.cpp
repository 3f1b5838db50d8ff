/*
 * Finds its course in Awake and passes each trigger entry on to that course's ActivateNext.
 */
#include "vehicle/waypoint.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "vehicle/checkpoints.h"

namespace tarmac {

void Waypoint::Awake() {
  checkpointMode = gameObject()->GetComponentInParent<Checkpoints>();
  bool hasTrigger = false;
  // One trigger among the object's own colliders is enough; the others may be solid.
  for (engine::Collider* c : gameObject()->GetComponents<engine::Collider>()) hasTrigger = hasTrigger || c->isTrigger();
  if (!hasTrigger) engine::Log::Error(std::string(ERROR_NO_TRIGGER) + gameObject()->name(), gameObject());
}

void Waypoint::OnTriggerEnter(engine::Collider&) { OnReached(); }

// Does nothing when Awake found no course or the course has since gone.
void Waypoint::OnReached() {
  if (Checkpoints* course = checkpointMode.Get()) course->ActivateNext();
}

}  // namespace tarmac
