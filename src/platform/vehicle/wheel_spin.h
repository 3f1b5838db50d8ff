#pragma once
// Integration of a wheel's spin over one sub-step. The road's torque on the wheel is taken
// implicitly (it stiffens as the spin changes), and brakes are friction: they slow the
// wheel down to a standstill and hold it there, but never turn it backwards.
namespace engine {

// One wheel as the spin integration sees it during a sub-step.
struct SpinningWheel {
  float spinRadPerS = 0;
  float inertiaKgM2 = 1;
  float roadTorqueNm = 0;          // torque of the road force on the wheel at the sub-step's start
  float roadTorquePerSpinNms = 0;  // how much that torque falls per rad/s the spin rises
  float brakeTorqueNm = 0;         // pedal, handbrake, stability control, rolling resistance (>= 0)
  // Anti-lock: the brakes let go of the wheel once it has slowed to this spin (same sign as
  // the travel; 0 lets them lock it).
  float brakeReleaseSpin = 0;
  // Traction control: torque it may use to slow a wheel that spins past `spinLimit`
  // (signed like the drive; only used when the torque is above 0).
  float tractionTorqueNm = 0;
  float spinLimit = 0;
  float driveTorqueNm = 0;  // out: torque the drivetrain put on the wheel
};

class WheelSpin {
 public:
  // A wheel not connected to the engine. Returns the spin change.
  static float StepFree(SpinningWheel& w, float h);
  // Brakes and traction control on a spin the other torques have already produced.
  // `effectiveInertia` is the inertia they have to slow, including the road's stiffness
  // over the sub-step.
  static float ApplyBrakes(float spin, float effectiveInertia, float h, const SpinningWheel& w);
};

}  // namespace engine
