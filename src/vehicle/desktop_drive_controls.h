#pragma once
#include <array>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "vehicle/gui_drive_buttons.h"

namespace engine {
class Input;
}

namespace tarmac {

class GUI_Drive;
class VehicleVarnelInput;

// Keyboard and gamepad on the driving HUD. They press the HUD's own controls, exactly
// as a finger on the matching button would (GUI_DriveButtons::Press / Click), so the
// car's ramps stay the only way to its controller:
//   gas       Up, W        pad: right trigger, A
//   brake     Down, S      pad: left trigger, B
//   left      Left, A      pad: d-pad left, left stick
//   right     Right, D     pad: d-pad right, left stick
//   handbrake Space        pad: X
//   camera    C            pad: Y
//   reset     R            pad: Back
//   pause                  pad: Start   (Escape is the back key: see AndroidBackButton)
// Tilt steering (the ACCEL control type) comes from Q / E and the pad's left stick,
// which the input system turns into the accelerometer's reading.
class DesktopDriveControls : public engine::Component {
 public:
  // How far a trigger or the stick goes before it counts as a held control.
  static constexpr float PAD_THRESHOLD = 0.5f;

  engine::Ref<GUI_Drive> guiDrive;

  // Whether the keys and the pad hold a control now.
  static bool Holds(const engine::Input& input, CarFeature held);
  // A click control whose key or button went down this frame.
  static bool Clicks(const engine::Input& input, CarFeature click);

  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  static constexpr int HELD_COUNT = 5;
  void ReleaseAll();
  std::array<bool, HELD_COUNT> held_{};
  // The car the held controls were handed to: a new car gets them again.
  engine::Ref<VehicleVarnelInput> boundInput_;
};

}  // namespace tarmac
