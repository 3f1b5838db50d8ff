#pragma once
// Air drag and downforce on the body.
#include <LinearMath/btVector3.h>

#include "platform/vehicle/vehicle_tuning.h"

namespace engine {

class Aerodynamics {
 public:
  Aerodynamics() = default;
  explicit Aerodynamics(const AeroTuning& t) : t_(t) {}

  // Drag force on the body for its velocity through still air.
  btVector3 Drag(const btVector3& velocity) const;
  // Downforce at a forward speed (pressing the car onto the road), N.
  float Downforce(float forwardSpeedMps) const { return t_.downforceNsqPerMsq * forwardSpeedMps * forwardSpeedMps; }
  // Drag per squared speed, N s^2 / m^2.
  float DragFactor() const { return 0.5f * t_.airDensityKgPerM3 * t_.dragCoefficient * t_.frontalAreaM2; }

 private:
  AeroTuning t_;
};

}  // namespace engine
