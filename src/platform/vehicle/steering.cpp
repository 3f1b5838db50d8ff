#include "platform/vehicle/steering.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Steering::MaxAngleDeg(float speedMps) const {
  const float v = std::fabs(speedMps);
  const float x = v / t_.lockSpeedMps;
  const float lock = t_.lockAtSpeedDeg + (t_.lockDeg - t_.lockAtSpeedDeg) / (1.0f + x * x);
  if (v <= t_.highSpeedMps || t_.highSpeedRefMps <= t_.highSpeedMps) return lock;
  const float past = std::min(1.0f, (v - t_.highSpeedMps) / (t_.highSpeedRefMps - t_.highSpeedMps));
  return lock * (1.0f - (1.0f - t_.highSpeedLockShare) * past);
}

float Steering::RateDegPerS(float speedMps) const {
  const float x = std::fabs(speedMps) / t_.lockSpeedMps;
  return t_.rateAtSpeedDegPerS + (t_.rateDegPerS - t_.rateAtSpeedDegPerS) / (1.0f + x * x);
}

float Steering::Slew(float currentDeg, float targetDeg, float speedMps, float dt) const {
  const float step = RateDegPerS(speedMps) * dt;
  return currentDeg + std::clamp(targetDeg - currentDeg, -step, step);
}

}  // namespace engine
