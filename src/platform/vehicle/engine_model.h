#pragma once
// The engine's torque at the crank from revs and throttle: a full-throttle curve, drag with
// the throttle closed, an idle governor and a rev limiter.
#include "platform/vehicle/vehicle_tuning.h"

namespace engine {

class EngineModel {
 public:
  EngineModel() : EngineModel(EngineTuning{}) {}
  explicit EngineModel(const EngineTuning& t);

  // Net crank torque at `rpm` for a pedal 0..1; the idle governor opens the throttle
  // as far as it needs to hold idle, and the limiter cuts fuel above the redline.
  float Torque(float rpm, float pedal) const;
  float ThrottleFromPedal(float pedal) const;
  float FullThrottleTorque(float rpm) const;
  float FrictionTorque(float rpm) const;
  // Throttle the idle governor adds at `rpm` (0 well above idle).
  float IdleThrottle(float rpm) const;
  // Peak of torque x revs over the curve, in kW.
  float PeakPowerKw() const;

  float IdleRpm() const { return t_.idleRpm; }
  float RedlineRpm() const { return t_.redlineRpm; }
  float InertiaKgM2() const { return t_.inertiaKgM2; }
  const EngineTuning& tuning() const { return t_; }

 private:
  EngineTuning t_;
  float idleHoldThrottle_ = 0.1f;
};

}  // namespace engine
