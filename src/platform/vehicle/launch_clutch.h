#pragma once
// The automatic's launch coupling between engine and gearbox: open at idle (a stopped car
// does not creep), it bites as the revs rise, later the harder the driver presses, so a
// full-throttle launch lets the engine climb to its torque first; while it slips it
// multiplies the torque like a torque converter.
#include "platform/vehicle/vehicle_tuning.h"

namespace engine {

class LaunchClutch {
 public:
  LaunchClutch() = default;
  LaunchClutch(const ClutchTuning& t, float idleRpm) : t_(t), idleRpm_(idleRpm) {}

  // Torque the clutch can carry at these engine revs and throttle.
  float Capacity(float engineRpm, float throttle) const;
  // Torque multiplication while the gearbox input turns at `speedRatio` of the engine's revs.
  float TorqueRatio(float speedRatio) const;
  // Revs at which the clutch starts to bite.
  float BiteRpm() const { return idleRpm_ + BITE_ABOVE_IDLE_RPM; }

 private:
  static constexpr float BITE_ABOVE_IDLE_RPM = 100.0f;
  ClutchTuning t_;
  float idleRpm_ = 700;
};

}  // namespace engine
