/*
 * Passes a press on a workshop button to the workshop screen, which is looked up once at start.
 */
#include "menus/gui_workshop_buttons.h"

#include "menus/gui_workshop.h"
#include "menus/manager_workshop.h"
#include "platform/core/log.h"

namespace tarmac {

void GUI_Workshop_Buttons::Start() {
  Manager_Workshop* workshop = Manager_Workshop::instance();
  // Not looked up again later: the screen must have registered in its Awake, before this runs.
  gui = workshop ? workshop->gui_Workshop() : nullptr;
  if (!gui) engine::Log::Warning("No workshop screen for this button: it does nothing", gameObject());
}

void GUI_Workshop_Buttons::OnClick() {
  GUI_Workshop* screen = gui.Get();
  if (!screen) return;
  switch (workshopControl) {
    case WorkshopControls::DRIVE:
      screen->BackToGame();
      break;
    case WorkshopControls::VIDEO_REWARD:
      screen->PaintCarAfterVideoReward();
      break;
    // APPLY has no action and ends here.
    default:
      break;
  }
}

}  // namespace tarmac
