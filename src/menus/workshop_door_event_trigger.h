#pragma once
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace tarmac {

class Workshop2GameBehaviour;

// The role of one trigger volume of the workshop building.
enum class WorkshopDoorEventTriggerType : std::int32_t { None = 0, OpenDoor = 1, CarInside = 2 };

// A trigger volume of the workshop building: the volume in front of the door opens and
// closes the doors, the one inside the hall takes the car into the workshop. Which
// bodies reach it is a matter of its collision layer ("PlayerTrigger": the player car).
class WorkshopDoorEventTrigger : public engine::Component {
 public:
  static constexpr const char* NO_PARENT_ERROR = "Workshop parent does not have a Workshop2GameBehaviour";

  WorkshopDoorEventTriggerType eventTriggerType = WorkshopDoorEventTriggerType::None;
  // The building, handed over by the building's start-up.
  engine::Ref<Workshop2GameBehaviour> workshopLogic;

  void Init(Workshop2GameBehaviour* parent);

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace tarmac
