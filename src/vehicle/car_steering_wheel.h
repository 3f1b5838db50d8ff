#pragma once
// The on-screen steering wheel of the driving HUD: a finger turns the wheel image around
// its centre, and the turn is published as a steering value; released, it springs back.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/ui/ui_event_handler.h"
#include "platform/ui/ui_widget.h"

namespace engine {
class UICamera;
}

namespace tarmac {

class CarSteeringWheel : public engine::Component, public engine::UIEventHandler {
 public:
  // A finger this close to the centre gives no usable angle, so it does not steer.
  static constexpr float DEAD_RADIUS_PIXELS = 10.0f;

  // The UI toolkit's camera: turns the image's centre into screen pixels.
  engine::UICamera* camera = nullptr;
  float wheelAngleMax = 500.0f;
  float speedRotateBack = 1000.0f;
  // -1..1, positive for a turn to the right.
  float wheelAngleScaledToOne = 0.0f;
  engine::Ref<engine::UIWidget> uiWidget;
  engine::Vec3 wheelCenter{0, 0, 0};
  // Degrees, positive counter-clockwise on screen.
  float wheelAngle = 0.0f;
  float wheelOldAngle = 0.0f;
  bool isReset = false;
  bool isPressed = false;

  void Start() override;
  void Update() override;
  void OnPress(bool pressed) override;
  void OnDrag(engine::Vec2 delta) override;
  void reset();

  // The notifications with the touch position given: OnPress and OnDrag pass the UI
  // camera's last touch.
  void Press(bool pressed, engine::Vec2 touch);
  void Drag(engine::Vec2 touch);

 private:
  // Unsigned angle, 0..180 degrees, between screen up and the finger seen from the centre.
  float FingerAngle(engine::Vec2 p) const;
  void RotateImage();
  void ReturnStep(float dt);
  engine::Vec2 LastTouch() const;
};

}  // namespace tarmac
