#pragma once
// Pedal brakes split front/rear by the bias, and the handbrake on the axles that have it.
#include "platform/vehicle/vehicle_tuning.h"

namespace engine {

class BrakeSystem {
 public:
  BrakeSystem() = default;
  explicit BrakeSystem(const BrakeTuning& t) : t_(t) {}

  // Torque of one wheel of the front (true) or rear axle at a pedal of 0..1.
  float PedalTorque(bool front, float pedal) const;
  // Torque of one wheel of an axle with a handbrake at a lever of 0..1.
  float HandbrakeTorque(float lever) const;

  const BrakeTuning& tuning() const { return t_; }

 private:
  BrakeTuning t_;
};

}  // namespace engine
