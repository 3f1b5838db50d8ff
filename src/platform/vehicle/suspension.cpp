#include "platform/vehicle/suspension.h"

#include <algorithm>

namespace engine {
namespace {
// The bump stop's rubber is damped in proportion to its stiffness, so a hard landing
// does not bounce the car back up.
constexpr float BUMP_STOP_DAMPING_S = 0.02f;
}  // namespace

float Suspension::Force(float lengthM, float lengthRateMps) const {
  const float compression = t_.restLengthM - lengthM;
  const float compressionRate = -lengthRateMps;
  float f = t_.springNPerM * compression;
  f += compressionRate * (compressionRate > 0 ? t_.damperCompressionNsPerM : t_.damperReboundNsPerM);
  const float intoStop = t_.bumpStopLengthM - lengthM;
  if (intoStop > 0) f += t_.bumpStopNPerM * (intoStop + BUMP_STOP_DAMPING_S * std::max(compressionRate, 0.0f));
  return std::max(f, 0.0f);
}

float Suspension::AntiRollForce(float compressionM, float otherCompressionM) const {
  return t_.antiRollNPerM * (compressionM - otherCompressionM);
}

}  // namespace engine
