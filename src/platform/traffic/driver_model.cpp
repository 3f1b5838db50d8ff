/*
 * Computes a car's acceleration as a free-road term minus the squared ratio of wanted to actual
 * gap, clamped to the model's limits.
 */
#include "platform/traffic/driver_model.h"

#include <algorithm>
#include <cmath>

namespace engine {

float DriverModel::Acceleration(float speed, float desiredSpeed, float gap, float leaderSpeed) const {
  speed = std::max(0.0f, speed);
  float free = 1.0f;
  if (desiredSpeed > 0.1f) {
    float r = speed / desiredSpeed;
    free = 1.0f - r * r * r * r;
  } else {
    free = -1.0f;
  }
  float interaction = 0.0f;
  if (gap >= 0.0f) {
    float dv = speed - leaderSpeed;
    // At 10 m/s behind an equally fast leader the defaults want 3 + 12 = 15 m.
    float wanted = minimumGap + std::max(0.0f, speed * timeHeadway + speed * dv / (2.0f * std::sqrt(maxAcceleration * comfortBraking)));
    float g = std::max(gap, 0.1f);
    interaction = (wanted / g) * (wanted / g);
  }
  float a = maxAcceleration * (free - interaction);
  return std::clamp(a, -maxBraking, maxAcceleration);
}

}  // namespace engine
