/*
 * Turns physics trigger events into calls on the building, chosen by the trigger's type. Until
 * Init has supplied the building, both events do nothing.
 */
#include "menus/workshop_door_event_trigger.h"

#include "menus/workshop2_game_behaviour.h"
#include "platform/core/log.h"

namespace tarmac {

void WorkshopDoorEventTrigger::Init(Workshop2GameBehaviour* parent) {
  workshopLogic = parent;
  if (!parent) engine::Log::Error(NO_PARENT_ERROR, gameObject());
}

void WorkshopDoorEventTrigger::OnTriggerEnter(engine::Collider& /*other*/) {
  Workshop2GameBehaviour* building = workshopLogic.Get();
  if (!building) return;
  switch (eventTriggerType) {
    case WorkshopDoorEventTriggerType::OpenDoor:
      building->OpenDoors();
      break;
    case WorkshopDoorEventTriggerType::CarInside:
      building->LoadWorkshopScene();
      break;
    default:
      break;
  }
}

void WorkshopDoorEventTrigger::OnTriggerExit(engine::Collider& /*other*/) {
  Workshop2GameBehaviour* building = workshopLogic.Get();
  // Only the door volume reacts to leaving; a car leaving the CarInside volume does not close the
  // doors.
  if (building && eventTriggerType == WorkshopDoorEventTriggerType::OpenDoor) building->CloseDoors();
}

}  // namespace tarmac
