/*
 * Links the workshop building's triggers to its doors and to the scene change. Start hands this
 * object to each trigger, and the triggers then call back to open or close the doors or to load
 * the workshop.
 */
#include "menus/workshop2_game_behaviour.h"

#include "menus/manager_workshop.h"
#include "menus/workshop_door_event_trigger.h"
#include "platform/core/log.h"

namespace tarmac {

void Workshop2GameBehaviour::Start() {
  for (auto& trigger : triggers)
    if (WorkshopDoorEventTrigger* t = trigger.Get()) t->Init(this);
}

void Workshop2GameBehaviour::OpenDoors() {
  for (auto& door : doorAnimation)
    if (engine::TweenRotation* tween = door.Get()) tween->PlayForward();
}

// Plays the same tweens backwards, so a door needs no separate closing animation.
void Workshop2GameBehaviour::CloseDoors() {
  for (auto& door : doorAnimation)
    if (engine::TweenRotation* tween = door.Get()) tween->PlayReverse();
}

void Workshop2GameBehaviour::LoadWorkshopScene() {
  // Checked before the switch, since the car needs a place to come back to.
  engine::GameObject* spawnPoint = WorkshopCarSpawnPoint.Get();
  if (!spawnPoint) {
    engine::Log::Error(NO_SPAWN_POINT_ERROR, gameObject());
    return;
  }
  if (Manager_Workshop* workshop = Manager_Workshop::instance())
    workshop->LoadWorkshopScene(*spawnPoint);
  else
    engine::Log::Error("Manager_Workshop not found: the car stays in the game", gameObject());
}

}  // namespace tarmac
