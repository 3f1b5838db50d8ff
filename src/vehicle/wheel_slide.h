#pragma once
#include <cmath>

#include "platform/vehicle/wheel_state.h"

namespace tarmac {

// When a wheel counts as sliding for the tyre effects: grounded, the car above
// `minSpeedMps`, and past either the slip ratio or the slip angle.
struct SlideThresholds {
  float minSlipRatio = 0.25f;
  float minSlipAngleDeg = 9.0f;
  float minSpeedMps = 2.0f;
};

inline bool WheelSlides(const engine::WheelState& w, float carSpeedMps, const SlideThresholds& t) {
  return std::fabs(carSpeedMps) > t.minSpeedMps && w.grounded &&
         (std::fabs(w.slipRatio) > t.minSlipRatio || std::fabs(w.slipAngleDeg) > t.minSlipAngleDeg);
}

}  // namespace tarmac
