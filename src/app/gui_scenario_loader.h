#pragma once
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

namespace tarmac {

// The panel that holds the game while the car has reached a zone still loading.
class GUI_ScenarioLoader : public engine::Component {
 public:
  engine::Ref<engine::GameObject> pnWaitZoneLoad;

  void Awake() override;
  // Shows or hides the panel; game time stands still while it is shown.
  void SetActiveWaitPanel(bool active);
};

}  // namespace tarmac
