#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/ui/tween_rotation.h"

namespace tarmac {

class WorkshopDoorEventTrigger;

// The workshop building in the game world: its doors open while the car is in front of
// them, and a car that drives inside is taken to the workshop scene; it comes back at
// the building's spawn point.
class Workshop2GameBehaviour : public engine::Component {
 public:
  static constexpr const char* NO_SPAWN_POINT_ERROR = "There was no reference to the WorkshopCarSpawnPoint";

  std::vector<engine::Ref<WorkshopDoorEventTrigger>> triggers;
  // Where, and facing where, the car reappears after the workshop.
  engine::Ref<engine::GameObject> WorkshopCarSpawnPoint;
  // Forward opens a door, reverse closes it.
  std::vector<engine::Ref<engine::TweenRotation>> doorAnimation;

  void Start() override;

  void OpenDoors();
  void CloseDoors();
  // The car is inside: remember the spawn point and switch to the workshop scene.
  void LoadWorkshopScene();
};

}  // namespace tarmac
