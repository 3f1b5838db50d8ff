#pragma once
// Anti-lock brakes, traction control and stability control.
//
// ABS and traction control work wheel by wheel inside each sub-step: ABS lets go of a
// braked wheel once it turns slower than the target slip allows, traction control brakes a
// driven wheel that spins faster than its target and eases the throttle. Stability control
// runs once per step on the body: it compares the yaw rate with the one the steering asks
// for and brakes a single wheel to turn the car back.
#include "platform/vehicle/vehicle_tuning.h"

namespace engine {

struct DriverAidSwitches {
  bool abs = true;
  bool tractionControl = true;
  bool stabilityControl = true;
};

// The body as stability control sees it, in the car's frame.
struct StabilityView {
  float forwardSpeedMps = 0;
  float lateralSpeedMps = 0;  // positive to the right
  float yawRateRadPerS = 0;   // positive turning right
  float frontSteerRad = 0;
  float wheelbaseM = 2.5f;
};

class DriverAids {
 public:
  static constexpr int WHEELS = 4;  // front left, front right, rear left, rear right

  DriverAids() : DriverAids(DriverAidTuning{}) {}
  explicit DriverAids(const DriverAidTuning& t) : t_(t) {}

  void Reset();

  // ABS: spin at which the brakes of a wheel let go (0 when ABS is off or the car is slow).
  float BrakeReleaseSpin(float vLongMps, float radiusM) const;
  // Traction control: spin a driven wheel may reach (`direction` +1 driving forwards,
  // -1 in reverse) and the brake torque it may use to hold it there (0 when off).
  float TractionSpinLimit(float vLongMps, float radiusM, float direction) const;
  float TractionBrakeTorque() const;

  // Once per step: the driven wheels' worst slip ratio and the driver's throttle.
  void UpdateTraction(float dt, float worstDriveSlip, float throttle);
  void UpdateStability(float dt, const StabilityView& view);

  // Factor the engine throttle is multiplied by (traction and stability control together).
  float ThrottleFactor() const { return tractionThrottle_ * stabilityThrottle_; }
  float StabilityBrakeTorque(int wheel) const { return escBrake_[wheel]; }
  // Yaw rate the steering asks for at this speed, rad/s.
  float ReferenceYawRate(const StabilityView& view) const;
  bool TractionActive() const { return tractionThrottle_ < 0.999f; }
  bool StabilityActive() const;

  DriverAidSwitches switches;

 private:
  DriverAidTuning t_;
  float tractionThrottle_ = 1;
  float stabilityThrottle_ = 1;
  float escBrake_[WHEELS] = {0, 0, 0, 0};
};

}  // namespace engine
