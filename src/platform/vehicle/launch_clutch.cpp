#include "platform/vehicle/launch_clutch.h"

#include <algorithm>

namespace engine {

float LaunchClutch::Capacity(float engineRpm, float throttle) const {
  float th = std::clamp(throttle, 0.0f, 1.0f);
  float full = t_.engageRpmNoThrottle + (t_.engageRpmFullThrottle - t_.engageRpmNoThrottle) * th;
  float bite = BiteRpm();
  if (full <= bite) return engineRpm > bite ? t_.maxTorqueNm : 0.0f;
  float x = std::clamp((engineRpm - bite) / (full - bite), 0.0f, 1.0f);
  // Smooth start and finish of the engagement: no jolt when it bites or locks.
  return t_.maxTorqueNm * x * x * (3.0f - 2.0f * x);
}

float LaunchClutch::TorqueRatio(float speedRatio) const {
  if (speedRatio >= t_.couplingSpeedRatio) return 1.0f;
  float x = std::max(speedRatio, 0.0f) / t_.couplingSpeedRatio;
  return t_.stallTorqueRatio + (1.0f - t_.stallTorqueRatio) * x;
}

}  // namespace engine
