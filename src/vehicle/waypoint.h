#pragma once
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace engine {
class Collider;
}

namespace tarmac {

class Checkpoints;

// One gate of the checkpoint course: whatever enters its trigger volume while it is the
// active one moves the course on. The waypoints sit on the "PlayerTrigger" layer, which
// the layer matrix pairs with the player car only.
class Waypoint : public engine::Component {
 public:
  static constexpr const char* ERROR_NO_TRIGGER = "Waypoint without a trigger volume: it can never be reached: ";

  // The course on this object or its nearest ancestor.
  engine::Ref<Checkpoints> checkpointMode;

  void OnReached();

  void Awake() override;
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace tarmac
