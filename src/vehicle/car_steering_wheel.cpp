#include "vehicle/car_steering_wheel.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/ui/ui_camera.h"
#include "platform/ui/ui_system.h"

namespace tarmac {

namespace {
// The wheel counts as straight within this many degrees.
constexpr float ZERO_TOLERANCE = 1e-5f;
}  // namespace

void CarSteeringWheel::Start() {
  if (!uiWidget.Get()) uiWidget = GetComponent<engine::UIWidget>();
  if (!camera) camera = &engine::UISystem::Of(engine()).camera();
}

engine::Vec2 CarSteeringWheel::LastTouch() const {
  return camera ? camera->lastTouchPosition() : engine::Vec2(0, 0);
}

void CarSteeringWheel::OnPress(bool pressed) { Press(pressed, LastTouch()); }

void CarSteeringWheel::OnDrag(engine::Vec2 /*delta*/) {
  if (isPressed) Drag(LastTouch());
}

void CarSteeringWheel::Press(bool pressed, engine::Vec2 touch) {
  const engine::Vec3 centre = transform().position();
  wheelCenter = camera ? camera->WorldToScreenPoint(centre) : centre;
  isPressed = pressed;
  wheelOldAngle = FingerAngle(touch);
  isReset = false;
}

void CarSteeringWheel::Drag(engine::Vec2 touch) {
  if (!isPressed) return;
  const float a = FingerAngle(touch);
  const engine::Vec2 centre(wheelCenter.x, wheelCenter.y);
  if (glm::length(touch - centre) > DEAD_RADIUS_PIXELS) {
    // The finger's angle is measured from screen up on either half, so the right half
    // counts the other way round: clockwise lowers the angle on both.
    if (touch.x > wheelCenter.x) {
      wheelAngle -= a - wheelOldAngle;
    } else {
      wheelAngle += a - wheelOldAngle;
    }
  }
  wheelAngle = glm::clamp(wheelAngle, -wheelAngleMax, wheelAngleMax);
  wheelOldAngle = a;
  RotateImage();
}

float CarSteeringWheel::FingerAngle(engine::Vec2 p) const {
  const engine::Vec2 v = p - engine::Vec2(wheelCenter.x, wheelCenter.y);
  const float len = glm::length(v);
  if (len <= 0.0f) return 0.0f;
  const float c = glm::clamp(v.y / len, -1.0f, 1.0f);
  return std::acos(c) * engine::RAD2DEG;
}

void CarSteeringWheel::RotateImage() {
  transform().SetRotation(engine::EulerToQuat({0.0f, 0.0f, wheelAngle}));
  wheelAngleScaledToOne = (wheelAngle == 0.0f || wheelAngleMax == 0.0f) ? 0.0f : -wheelAngle / wheelAngleMax;
}

void CarSteeringWheel::Update() {
  if (!isPressed && !isReset) ReturnStep(engine().time().deltaTime());
}

void CarSteeringWheel::ReturnStep(float dt) {
  if (std::abs(wheelAngle) < ZERO_TOLERANCE) {
    wheelAngleScaledToOne = 0.0f;
    wheelAngle = 0.0f;
    RotateImage();
    isReset = true;
    return;
  }
  // The image shows the angle before this step, so it trails the angle by one frame.
  RotateImage();
  const float d = speedRotateBack * dt;
  if (std::abs(d) > std::abs(wheelAngle)) {
    wheelAngle = 0.0f;
  } else {
    wheelAngle = engine::MoveTowards(wheelAngle, 0.0f, d);
  }
}

void CarSteeringWheel::reset() {
  isReset = false;
  isPressed = false;
  wheelAngle = 0.0f;
  wheelOldAngle = 0.0f;
  wheelAngleScaledToOne = 0.0f;
}

}  // namespace tarmac
