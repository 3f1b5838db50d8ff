#include "platform/vehicle/wheel_spin.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Moves `spin` toward `target` by at most `step`, never past it and only if that slows it.
float SlowToward(float spin, float target, float step) {
  if (spin > target) return std::max(target, spin - step);
  if (spin < target) return std::min(target, spin + step);
  return spin;
}

}  // namespace

float WheelSpin::ApplyBrakes(float spin, float effectiveInertia, float h, const SpinningWheel& w) {
  if (w.tractionTorqueNm > 0.0f) {
    const bool forward = w.spinLimit >= 0.0f;
    if (forward ? spin > w.spinLimit : spin < w.spinLimit)
      spin = SlowToward(spin, w.spinLimit, w.tractionTorqueNm * h / effectiveInertia);
  }
  if (w.brakeTorqueNm <= 0.0f) return spin;
  // The anti-lock release only counts while the wheel still turns the way the car travels.
  float hold = (w.brakeReleaseSpin > 0.0f) == (spin > 0.0f) ? w.brakeReleaseSpin : 0.0f;
  if (std::fabs(spin) <= std::fabs(hold)) return spin;
  return SlowToward(spin, hold, w.brakeTorqueNm * h / effectiveInertia);
}

float WheelSpin::StepFree(SpinningWheel& w, float h) {
  const float effective = w.inertiaKgM2 + h * w.roadTorquePerSpinNms;
  const float before = w.spinRadPerS;
  const float free = before + h * (w.roadTorqueNm + w.driveTorqueNm) / effective;
  w.spinRadPerS = ApplyBrakes(free, effective, h, w);
  return w.spinRadPerS - before;
}

}  // namespace engine
