#pragma once
#include <cstdint>

#include "app/config_scenario_loader.h"
#include "platform/core/component.h"

namespace tarmac {

// A trigger volume of the world that streams zone and subzone scenes in and out while
// the car drives through it. The layer matrix keeps everything but the player car off
// the "ZoneTrigger" layer, so the trigger does not look at what entered it.
class ZoneTrigger : public engine::Component {
 public:
  enum class ZoneTriggerMode : std::int32_t { None = 0, Load = 1, Unload = 2, LoadingWait = 3 };
  static constexpr const char* LAYER_NAME = "ZoneTrigger";

  SceneIndex sceneIndex = -1;
  // Subzones load without progress tracking and are unloaded on leaving their volume.
  bool isSubzone = false;
  ZoneTriggerMode triggerMode = ZoneTriggerMode::None;

  void Awake() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace tarmac
