#pragma once
#include <cstdint>

#include "platform/core/component.h"
#include "platform/ui/ui_event_handler.h"

namespace tarmac {

// What a pause-screen button does when pressed.
enum class GameMenuButton : std::int32_t {
  NONE = 0,
  RESUME = 1,
  EXIT = 2,
  ARROWS_CONTROL = 3,
  STEER_CONTROL = 4,
  ACCEL_CONTROL = 5
};

// On each pause-screen button and control: turns a press or a value change into a call
// on the pause screen, found through Manager_GameMenu at the moment of the call.
class GUI_GameMenuButtons : public engine::Component, public engine::UIEventHandler {
 public:
  GameMenuButton gameMenuButton = GameMenuButton::NONE;

  void OnClick() override;
  // Bound in the scene to the controls' change callbacks.
  void OnChangeUnitsValue();
  void OnChangeVolumeValue();
  void OnChangeLanguageValue();
};

}  // namespace tarmac
