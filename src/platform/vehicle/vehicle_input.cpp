/*
 * Tests for finite values before clamping, since a clamp would pass NaN through and turn an
 * infinite throttle into full throttle.
 */
#include "platform/vehicle/vehicle_input.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
float Clean(float v, float lo, float hi) { return std::isfinite(v) ? std::clamp(v, lo, hi) : 0.0f; }
}  // namespace

VehicleInput VehicleInput::Sanitized(const VehicleInput& in) {
  return {Clean(in.steering, -1, 1), Clean(in.throttle, -1, 1), Clean(in.brake, 0, 1), Clean(in.handbrake, 0, 1)};
}

}  // namespace engine
