#pragma once
// Steering lock that narrows with speed: full input at speed asks for about what the tyres
// can give instead of throwing the car sideways.
#include "platform/vehicle/vehicle_tuning.h"

namespace engine {

class Steering {
 public:
  Steering() = default;
  explicit Steering(const SteeringTuning& t) : t_(t) {}

  // Wheel angle at full input for this forward speed, degrees.
  float MaxAngleDeg(float speedMps) const;
  // Wheel angle for an input -1..1 (positive turns right), degrees.
  float AngleDeg(float input, float speedMps) const { return input * MaxAngleDeg(speedMps); }

  const SteeringTuning& tuning() const { return t_; }

 private:
  SteeringTuning t_;
};

}  // namespace engine
