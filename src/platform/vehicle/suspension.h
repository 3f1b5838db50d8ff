#pragma once
// One corner's spring, damper, bump stop and its share of the axle's anti-roll bar.
#include "platform/vehicle/vehicle_tuning.h"

namespace engine {

class Suspension {
 public:
  Suspension() = default;
  explicit Suspension(const SuspensionTuning& t) : t_(t) {}

  // Force pushing wheel and body apart (never pulling: a spring does not hold the wheel
  // to the road). `lengthM` is the mount-to-hub distance, `lengthRateMps` its rate of change.
  float Force(float lengthM, float lengthRateMps) const;
  // Anti-roll force added to this corner given both corners' compressions.
  float AntiRollForce(float compressionM, float otherCompressionM) const;
  float Compression(float lengthM) const { return t_.restLengthM - lengthM; }

  const SuspensionTuning& tuning() const { return t_; }

 private:
  SuspensionTuning t_;
};

}  // namespace engine
