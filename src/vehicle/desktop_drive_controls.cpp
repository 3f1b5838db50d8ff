/*
 * Turns keyboard and gamepad state into presses and clicks on the HUD's drive buttons. Update
 * compares what Holds reports with held_, the record of what was last sent, and passes on only the
 * changes; Clicks then covers the controls that act once per key press. Disabling the component
 * releases whatever held_ still marks as down.
 */
#include "vehicle/desktop_drive_controls.h"

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "vehicle/gui_drive.h"
#include "vehicle/vehicle_varnel_input.h"

namespace tarmac {

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::KeyCode;

void DesktopDriveControls::Start() {
  if (!guiDrive) guiDrive = GetComponent<GUI_Drive>();
}

// The sources are joined by "or", so letting go of W while the up arrow is down keeps the gas on.
// Pad state counts only while a pad is connected.
bool DesktopDriveControls::Holds(const engine::Input& input, CarFeature held) {
  const bool pad = input.gamepadConnected();
  switch (held) {
    case CarFeature::GAS:
      return input.GetKey(KeyCode::UpArrow) || input.GetKey(KeyCode::W) ||
             (pad && (input.GetGamepadAxis(GamepadAxis::RightTrigger) > PAD_THRESHOLD ||
                      input.GetGamepadButton(GamepadButton::A)));
    case CarFeature::BRAKES:
      return input.GetKey(KeyCode::DownArrow) || input.GetKey(KeyCode::S) ||
             (pad && (input.GetGamepadAxis(GamepadAxis::LeftTrigger) > PAD_THRESHOLD ||
                      input.GetGamepadButton(GamepadButton::B)));
    case CarFeature::DIR_LEFT:
      return input.GetKey(KeyCode::LeftArrow) || input.GetKey(KeyCode::A) ||
             (pad && (input.GetGamepadButton(GamepadButton::DpadLeft) ||
                      input.GetGamepadAxis(GamepadAxis::LeftX) < -PAD_THRESHOLD));
    case CarFeature::DIR_RIGHT:
      return input.GetKey(KeyCode::RightArrow) || input.GetKey(KeyCode::D) ||
             (pad && (input.GetGamepadButton(GamepadButton::DpadRight) ||
                      input.GetGamepadAxis(GamepadAxis::LeftX) > PAD_THRESHOLD));
    case CarFeature::HANDBRAKE:
      return input.GetKey(KeyCode::Space) || (pad && input.GetGamepadButton(GamepadButton::X));
    default:
      return false;
  }
}

bool DesktopDriveControls::Clicks(const engine::Input& input, CarFeature click) {
  const bool pad = input.gamepadConnected();
  switch (click) {
    case CarFeature::NEXT_CAMERA:
      return input.GetKeyDown(KeyCode::C) || (pad && input.GetGamepadButtonDown(GamepadButton::Y));
    case CarFeature::RESET_CAR:
      return input.GetKeyDown(KeyCode::R) || (pad && input.GetGamepadButtonDown(GamepadButton::Back));
    case CarFeature::PAUSE:
      return pad && input.GetGamepadButtonDown(GamepadButton::Start);
    default:
      return false;
  }
}

void DesktopDriveControls::Update() {
  GUI_Drive* gui = guiDrive.Get();
  if (!gui) return;
  const engine::Input& input = engine::Input::Of(engine());
  // Held controls follow the keys even behind the pause menu, so a key let go there
  // does not leave a pedal down; clicks only act on a HUD that is on screen.
  const bool newCar = gui->currentCarInputController.Get() != boundInput_.Get();
  boundInput_ = gui->currentCarInputController;
  // The index is cast straight to CarFeature, so the held features must be the values 0 to
  // HELD_COUNT - 1.
  for (int i = 0; i < HELD_COUNT; ++i) {
    const auto feature = static_cast<CarFeature>(i);
    const bool holds = Holds(input, feature);
    // A new car's input has not seen earlier presses: with W held across a car change, holds and
    // held_ are both true, yet the press is sent again. Controls that are up need no such repeat.
    if (holds == held_[i] && !(newCar && holds)) continue;
    held_[i] = holds;
    GUI_DriveButtons::Press(*gui, feature, holds);
  }
  // A click made while the HUD is hidden is dropped, not kept for later.
  if (!gui->isShown()) return;
  for (CarFeature click : {CarFeature::NEXT_CAMERA, CarFeature::RESET_CAR, CarFeature::PAUSE})
    if (Clicks(input, click)) GUI_DriveButtons::Click(*gui, click);
}

void DesktopDriveControls::OnDisable() { ReleaseAll(); }

void DesktopDriveControls::ReleaseAll() {
  GUI_Drive* gui = guiDrive.Get();
  for (int i = 0; i < HELD_COUNT; ++i) {
    if (!held_[i]) continue;
    // Cleared even without a HUD, so a key still down when the component is enabled again counts
    // as a change and is pressed anew.
    held_[i] = false;
    if (gui) GUI_DriveButtons::Press(*gui, static_cast<CarFeature>(i), false);
  }
}

}  // namespace tarmac
