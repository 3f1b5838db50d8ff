#pragma once
// What a driver (touch input, keyboard, script or traffic AI) hands the car each step.
namespace engine {

struct VehicleInput {
  float steering = 0;   // -1..1, positive turns right
  float throttle = 0;   // -1..1, negative drives backwards
  float brake = 0;      // 0..1
  float handbrake = 0;  // 0..1

  // NaN and infinities become 0, everything is clamped to its range: nothing a caller
  // passes can reach the simulation as a bad number.
  static VehicleInput Sanitized(const VehicleInput& in);
};

}  // namespace engine
