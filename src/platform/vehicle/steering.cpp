/*
 * The lock falls with speed, and Slew moves the wheels toward their target no faster than a rate
 * derived from that lock.
 */
#include "platform/vehicle/steering.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

float Steering::MaxAngleDeg(float speedMps) const {
  const float v = std::fabs(speedMps);
  const float x = v / t_.lockSpeedMps;
  const float lock = t_.lockAtSpeedDeg + (t_.lockDeg - t_.lockAtSpeedDeg) / (1.0f + x * x);
  if (v <= t_.highSpeedMps) return lock;
  // Twice highSpeedMps leaves a quarter of the lock; at the threshold the share is 1, so the angle
  // does not jump.
  const float share = t_.highSpeedMps / v;
  return lock * share * share;
}

float Steering::RateDegPerS(float speedMps) const {
  const float past = std::fabs(speedMps) - t_.highSpeedMps;
  if (past <= 0 || t_.sweepAtSpeedS <= 0) return std::numeric_limits<float>::infinity();
  // The sweep time grows from zero past highSpeedMps, so the rate comes down from infinite
  // gradually.
  const float sweepS = t_.sweepAtSpeedS * std::min(1.0f, past / std::max(t_.sweepSpanMps, 0.1f));
  return MaxAngleDeg(speedMps) / sweepS;
}

float Steering::Slew(float currentDeg, float targetDeg, float speedMps, float dt) const {
  const float rate = RateDegPerS(speedMps);
  if (!std::isfinite(rate)) return targetDeg;
  const float step = rate * dt;
  return currentDeg + std::clamp(targetDeg - currentDeg, -step, step);
}

}  // namespace engine
