#pragma once
// Steering lock that narrows with speed, and wheels that turn more slowly the faster the
// car goes: full input at speed asks for about what the tyres can give instead of
// throwing the car sideways, and a quick tap on the motorway moves the car over rather
// than round.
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
  // How fast the wheels may turn at this speed, degrees a second (infinite: at once).
  float RateDegPerS(float speedMps) const;
  // The wheel angle `dt` seconds on from `currentDeg` toward `targetDeg` at that rate.
  float Slew(float currentDeg, float targetDeg, float speedMps, float dt) const;

  const SteeringTuning& tuning() const { return t_; }

 private:
  SteeringTuning t_;
};

}  // namespace engine
