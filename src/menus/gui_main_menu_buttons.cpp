/*
 * Turns a click on a menu button into a call on the menu screen. The screen is taken from
 * Manager_MainMenu at start, or at a click if it was not there yet, and the button's code then
 * selects the call.
 */
#include "menus/gui_main_menu_buttons.h"

#include "menus/gui_main_menu.h"
#include "menus/manager_main_menu.h"
#include "platform/core/log.h"

namespace tarmac {

// May leave the reference empty when the manager or its screen is not ready; OnClick then tries
// again.
void GUI_MainMenuButtons::Start() {
  if (Manager_MainMenu* manager = Manager_MainMenu::instance()) guiMainMenu_ = manager->guiMainMenu();
}

void GUI_MainMenuButtons::OnClick() {
  // A button that started before the screen registered finds it on its first click.
  if (!guiMainMenu_)
    if (Manager_MainMenu* manager = Manager_MainMenu::instance()) guiMainMenu_ = manager->guiMainMenu();
  if (GUI_MainMenu* gui = guiMainMenu_.Get())
    Dispatch(*gui);
  else
    engine::Log::Warning("Menu button pressed without a menu screen", gameObject());
}

void GUI_MainMenuButtons::Dispatch(GUI_MainMenu& gui) const {
  // There is no default: a code such as 1, 2 or 3 set in the scene matches no case and the click
  // does nothing.
  switch (mainMenuButton) {
    case MainMenuButton::DRIVE:
      gui.ShowGameMode();
      break;
    case MainMenuButton::TRAFFIC_MODE:
      gui.BtTrafficMode();
      break;
    case MainMenuButton::CHECKPOINT_MODE:
      gui.BtCheckpointMode();
      break;
    case MainMenuButton::FREE_MODE:
      gui.BtFreeMode();
      break;
    case MainMenuButton::SHOWMAINMENU:
      gui.ShowMainMenu();
      break;
    case MainMenuButton::SHOW_RATE_US:
      gui.ShowRateUs();
      break;
    case MainMenuButton::RATE:
      gui.YesRateUs();
      break;
  }
}

}  // namespace tarmac
