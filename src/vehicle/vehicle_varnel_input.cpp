#include "vehicle/vehicle_varnel_input.h"

#include <algorithm>
#include <cmath>

#include "game_base/manager_player_settings.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/vehicle/vehicle_physics.h"
#include "vehicle/manager_drive.h"

namespace tarmac {

using TypeControl = Manager_PlayerSettings::TypeControl;

void VehicleVarnelInput::OnEnable() {
  if (!target) target = GetComponent<engine::VehiclePhysics>();
}

void VehicleVarnelInput::Update() {
  if (target && engine::Input::Of(engine()).GetKeyDown(resetVehicleKey)) m_doReset = true;
}

void VehicleVarnelInput::FixedUpdate() {
  engine::VehiclePhysics* controller = target.Get();
  if (!controller) return;

  // The ramps as the previous step left them: what is handed over lags them by a step.
  handbrakeInput = handbrake;
  steerInput = 0.0f;
  forwardInput = gas;
  reverseInput = -brakes;
  steerInput = SteeringFromControlType();

  MoveRamps();

  Pedals pedals;
  if (continuousForwardAndReverse) {
    pedals = ContinuousPedals(forwardInput, reverseInput, controller->speed());
  } else {
    const engine::Input& input = engine::Input::Of(engine());
    const bool reverseHeld = input.GetKey(engine::KeyCode::LeftControl) || input.GetKey(engine::KeyCode::RightControl);
    pedals = reverseHeld ? Pedals{-reverseInput, 0.0f} : Pedals{forwardInput, reverseInput};
  }

  controller->steerInput = steerInput;
  controller->throttleInput = pedals.throttle;
  controller->brakeInput = pedals.brake;
  controller->handbrakeInput = handbrakeInput;

  if (m_doReset) {
    controller->ResetVehicle();
    m_doReset = false;
  }
}

float VehicleVarnelInput::SteeringFromControlType() {
  Manager_PlayerSettings* settings = Manager_PlayerSettings::instance();
  if (!settings) return 0.0f;
  switch (settings->GetTypeControl()) {
    case TypeControl::ACCEL:
      return std::clamp(engine::Input::Of(engine()).acceleration().x * TILT_GAIN, -1.0f, 1.0f);
    case TypeControl::STEER: {
      Manager_Drive* drive = Manager_Drive::instance();
      return drive ? drive->GetWheelAngleScaledToOne() : 0.0f;
    }
    case TypeControl::ARROWS:
      return dirLeft + dirRight;
  }
  return 0.0f;
}

void VehicleVarnelInput::MoveRamps() {
  gas = isGas ? std::min(gas + STEP_INCREMENT, 1.0f) : std::max(gas - STEP_DECREMENT, 0.0f);
  brakes = isBraking ? std::max(brakes - STEP_INCREMENT, -1.0f) : std::min(brakes + STEP_DECREMENT, 0.0f);
  handbrake = isHandBrake ? std::min(handbrake + STEP_HANDBRAKE, 1.0f) : std::max(handbrake - STEP_HANDBRAKE, 0.0f);
  dirLeft = isLeft ? std::max(dirLeft - STEP_INCREMENT, -1.0f) : std::min(dirLeft + STEP_DECREMENT, 0.0f);
  dirRight = isRight ? std::min(dirRight + STEP_INCREMENT, 1.0f) : std::max(dirRight - STEP_DECREMENT, 0.0f);
}

VehicleVarnelInput::Pedals VehicleVarnelInput::ContinuousPedals(float forward, float reverse, float speed) {
  if (speed > THRESHOLD) return {forward, reverse};
  // Standing or rolling back: the brake pedal drives backwards.
  if (reverse > THRESHOLD) return {-reverse, 0.0f};
  if (forward > THRESHOLD) {
    // Gas while rolling backwards brakes the car first.
    if (speed < -THRESHOLD) return {0.0f, forward};
    return {forward, 0.0f};
  }
  return {0.0f, 0.0f};
}

void VehicleVarnelInput::Brake(bool isPressed) {
  isBraking = isPressed;
  if (brakeLightsRoutine.IsRunning()) StopRoutine(brakeLightsRoutine);
  brakeLightsRoutine = StartRoutine(BrakeLights(isPressed));
}

void VehicleVarnelInput::ResetAllTouchInput() {
  Brake(false);
  isRight = false;
  isLeft = false;
  isGas = false;
  isHandBrake = false;
}

void VehicleVarnelInput::ResetCar() {
  engine::GameObject* car = currentCar ? currentCar.Get() : gameObject();
  engine::Transform& t = car->transform();
  // The heading is where the bonnet points on the ground: read from Euler angles, a car
  // on its roof would come back facing the other way.
  const engine::Vec3 forward = t.forward();
  const float yaw = std::hypot(forward.x, forward.z) > 1e-3f ? engine::HeadingDeg(forward) : t.eulerAngles().y;
  t.SetPosition(t.position() + engine::Vec3(0.0f, RESET_LIFT_METERS, 0.0f));
  t.SetEulerAngles({0.0f, yaw, 0.0f});
}

engine::Routine VehicleVarnelInput::BrakeLights(bool increment) {
  // Time adds up once per light and the step adds the running total, so the lights
  // swell faster the more of them there are; the routine ends at the last size at or
  // below full. Started by a release it keeps the lights at 0 until the next Brake.
  float time = 0.0f;
  float step = std::fabs(brakes);
  while (step <= 1.0f) {
    for (const auto& light : brakeLights) {
      const float s = std::clamp(step, 0.0f, 1.0f);
      if (engine::GameObject* go = light.Get()) go->transform().SetLocalScale({s, s, s});
      time += engine().time().deltaTime();
      step += increment ? time / timeBreaking : -time / timeBreaking;
    }
    co_await engine::NextFrame{};
  }
}

}  // namespace tarmac
