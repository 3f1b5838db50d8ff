#pragma once
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/ui_event_handler.h"

namespace tarmac {

class GUI_Drive;

// What an on-screen driving button stands for. The first five are held (press and
// release), the rest act on a click.
enum class CarFeature : std::int32_t {
  GAS = 0,
  BRAKES = 1,
  DIR_LEFT = 2,
  DIR_RIGHT = 3,
  HANDBRAKE = 4,
  NEXT_CAMERA = 5,
  RESET_CAR = 6,
  ABS = 7,
  TC = 8,
  ESP = 9,
  PAUSE = 10,
  REPAIR = 11,
};

// On every button of the driving HUD: hands its press or click to the HUD by the
// button's `carFeature`. The keyboard and the gamepad go through the same two calls.
class GUI_DriveButtons : public engine::Component, public engine::UIEventHandler {
 public:
  static constexpr const char* LOG_NEXT_CAMERA = "Next camera pressed!";
  static constexpr const char* LOG_RESET_CAR = "Reset car pressed";

  CarFeature carFeature = CarFeature::GAS;
  engine::Ref<GUI_Drive> guiDrive;

  static bool IsHeld(CarFeature feature) { return static_cast<std::int32_t>(feature) <= 4; }
  // A held control went down (true) or up (false); click kinds ignore it.
  static void Press(GUI_Drive& gui, CarFeature feature, bool isPressed);
  // A click; held kinds ignore it.
  static void Click(GUI_Drive& gui, CarFeature feature);

  void Start() override;
  void OnPress(bool isPressed) override;
  void OnClick() override;
};

}  // namespace tarmac
