#pragma once
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/ui_event_handler.h"

namespace tarmac {

class GUI_MainMenu;

// On each menu button: a click calls the menu screen by the button's code.
class GUI_MainMenuButtons : public engine::Component, public engine::UIEventHandler {
 public:
  enum class MainMenuButton : std::int32_t {
    DRIVE = 0,
    TRAFFIC_MODE = 4,
    CHECKPOINT_MODE = 5,
    FREE_MODE = 6,
    SHOWMAINMENU = 7,
    SHOW_RATE_US = 8,
    RATE = 9,
  };

  MainMenuButton mainMenuButton = MainMenuButton::DRIVE;

  void Start() override;
  void OnClick() override;
  // What a click does, by code; codes without an action do nothing.
  void Dispatch(GUI_MainMenu& gui) const;

 private:
  engine::Ref<GUI_MainMenu> guiMainMenu_;
};

}  // namespace tarmac
