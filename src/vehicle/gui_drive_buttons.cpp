/*
 * Turns presses and clicks into GUI_Drive calls chosen by a CarFeature. OnPress and OnClick serve
 * the button this component sits on, while the static Press and Click hold the mapping and take
 * the HUD as an argument, so they work without a button.
 */
#include "vehicle/gui_drive_buttons.h"

#include "platform/core/log.h"
#include "vehicle/gui_drive.h"
#include "vehicle/manager_drive.h"

namespace tarmac {

void GUI_DriveButtons::Start() {
  Manager_Drive* drive = Manager_Drive::instance();
  if (!drive) {
    engine::Log::Warning(GUI_Drive::WARNING_NO_DRIVE);
    return;
  }
  // Copied once, so GUI_Drive::Awake must have run by now; while the reference is empty, OnPress
  // and OnClick do nothing.
  guiDrive = drive->guiDrive;
}

void GUI_DriveButtons::OnPress(bool isPressed) {
  if (GUI_Drive* gui = guiDrive.Get()) Press(*gui, carFeature, isPressed);
}

void GUI_DriveButtons::OnClick() {
  if (GUI_Drive* gui = guiDrive.Get()) Click(*gui, carFeature);
}

void GUI_DriveButtons::Press(GUI_Drive& gui, CarFeature feature, bool isPressed) {
  switch (feature) {
    case CarFeature::GAS: gui.Gas(isPressed); break;
    case CarFeature::BRAKES: gui.Brake(isPressed); break;
    case CarFeature::DIR_LEFT: gui.DirLeft(isPressed); break;
    case CarFeature::DIR_RIGHT: gui.DirRight(isPressed); break;
    case CarFeature::HANDBRAKE: gui.Handbrake(isPressed); break;
    // A click button gets press events too; they end here, so PAUSE acts on its click and not on
    // the press as well.
    default: break;
  }
}

void GUI_DriveButtons::Click(GUI_Drive& gui, CarFeature feature) {
  switch (feature) {
    case CarFeature::NEXT_CAMERA:
      gui.NextCamera();
      engine::Log::Info(LOG_NEXT_CAMERA);
      break;
    case CarFeature::RESET_CAR:
      gui.ResetCar();
      engine::Log::Info(LOG_RESET_CAR);
      break;
    case CarFeature::ABS: gui.ABS(); break;
    case CarFeature::TC: gui.TC(); break;
    case CarFeature::ESP: gui.ESP(); break;
    case CarFeature::PAUSE: gui.Pause(); break;
    case CarFeature::REPAIR: gui.Repair(); break;
    default: break;
  }
}

}  // namespace tarmac
