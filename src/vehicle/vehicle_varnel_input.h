#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/input/key_code.h"

namespace engine {
class VehiclePhysics;
}

namespace tarmac {

// Turns the driver's pressed controls into the physics controller's four inputs. The
// HUD (fingers, mouse, keys and gamepad alike) only raises and lowers pressed flags;
// every physics step each control's ramp moves a fixed step toward its target, and the
// ramps, the control type and the car's speed give steering, throttle, brake and
// handbrake. Also scales the brake lights and lifts the car on the HUD's reset button.
class VehicleVarnelInput : public engine::Component {
 public:
  // Per physics step: at 0.02 s a held pedal reaches 1 in 27 steps (0.54 s).
  static constexpr float STEP_INCREMENT = 0.0375f;
  static constexpr float STEP_DECREMENT = 0.0375f;
  // The handbrake bites a little faster: 24 steps.
  static constexpr float STEP_HANDBRAKE = 0.0425f;
  // Below this (m/s for the speed, input units for the pedals) the car counts as
  // standing and the pedal as released when choosing forward or reverse.
  static constexpr float THRESHOLD = 0.1f;
  // Full lock from a tilt of about 0.77 g.
  static constexpr float TILT_GAIN = 1.3f;
  static constexpr float RESET_LIFT_METERS = 3.0f;

  engine::Ref<engine::VehiclePhysics> target;
  // One pedal per direction: the brake pedal drives backwards once the car has stopped.
  bool continuousForwardAndReverse = true;
  engine::KeyCode resetVehicleKey = engine::KeyCode::Return;
  bool m_doReset = false;

  // The values handed over in the current step; the step overwrites them at its start.
  float steerInput = 0.0f;
  float forwardInput = 0.0f;
  float reverseInput = 0.0f;
  float handbrakeInput = 0.0f;

  // Ramps.
  float gas = 0.0f;        // 0..1
  float brakes = 0.0f;     // -1..0, negative while braking
  float handbrake = 0.0f;  // 0..1
  float dirLeft = 0.0f;    // -1..0
  float dirRight = 0.0f;   // 0..1

  // The object lifted and levelled by ResetCar; the car's own object when empty.
  engine::Ref<engine::GameObject> currentCar;
  std::vector<engine::Ref<engine::GameObject>> brakeLights;
  float timeBreaking = 0.5f;
  engine::RoutineHandle brakeLightsRoutine;

  // Pressed flags.
  bool isBraking = false;
  bool isRight = false;
  bool isLeft = false;
  bool isGas = false;
  bool isHandBrake = false;

  void Gas(bool isPressed) { isGas = isPressed; }
  void Handbrake(bool isPressed) { isHandBrake = isPressed; }
  void DirLeft(bool isPressed) { isLeft = isPressed; }
  void DirRight(bool isPressed) { isRight = isPressed; }
  void Brake(bool isPressed);
  // Lets go of every control (before an ad); the ramps fall back at their own pace.
  void ResetAllTouchInput();
  // Three metres up, pitch and roll removed, heading and velocities kept.
  void ResetCar();

  void OnEnable() override;
  void Update() override;
  void FixedUpdate() override;

  // One step of every ramp toward its pressed target.
  void MoveRamps();
  // Throttle and brake from the pedals' demands and the car's signed speed.
  struct Pedals {
    float throttle = 0;
    float brake = 0;
  };
  static Pedals ContinuousPedals(float forward, float reverse, float speed);

 private:
  float SteeringFromControlType();
  engine::Routine BrakeLights(bool increment);
};

}  // namespace tarmac
