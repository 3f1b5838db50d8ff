/*
 * Forwards presses and value changes from the pause-screen controls to the pause screen. Each call
 * looks the screen up afresh through the manager, so no order of start-up between buttons and
 * screen is needed.
 */
#include "menus/gui_game_menu_buttons.h"

#include "menus/gui_game_menu.h"
#include "menus/manager_game_menu.h"

namespace tarmac {

namespace {

// Null when there is no manager or no screen has registered with it; callers then drop the press.
GUI_GameMenu* PauseScreen() {
  Manager_GameMenu* menu = Manager_GameMenu::instance();
  return menu ? menu->guiGameMenu.Get() : nullptr;
}

}  // namespace

void GUI_GameMenuButtons::OnClick() {
  GUI_GameMenu* gui = PauseScreen();
  if (!gui) return;
  switch (gameMenuButton) {
    case GameMenuButton::RESUME:
      // Straight to the screen: the back-key stack keeps the resume the pause pushed.
      gui->Resume();
      break;
    case GameMenuButton::EXIT:
      gui->Exit();
      break;
    case GameMenuButton::ARROWS_CONTROL:
      gui->ArrowsControl();
      break;
    case GameMenuButton::STEER_CONTROL:
      gui->SteerControl();
      break;
    case GameMenuButton::ACCEL_CONTROL:
      gui->AccelControl();
      break;
    // NONE, the default code of a button not set up in the scene, ends here without effect.
    default:
      break;
  }
}

void GUI_GameMenuButtons::OnChangeUnitsValue() {
  if (GUI_GameMenu* gui = PauseScreen()) gui->ToggleUnits();
}

void GUI_GameMenuButtons::OnChangeVolumeValue() {
  if (GUI_GameMenu* gui = PauseScreen()) gui->SetSoundVolume();
}

void GUI_GameMenuButtons::OnChangeLanguageValue() {
  if (GUI_GameMenu* gui = PauseScreen()) gui->SetLanguage();
}

}  // namespace tarmac
