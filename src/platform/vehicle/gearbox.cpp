/*
 * Works as a small state machine: Update either counts down a running shift or compares demand,
 * speed and shaft revs with the throttle-dependent points and begins one through StartShift. gear_
 * keeps the old gear until shiftTimer_ runs out, then takes target_. justEngaged_ lasts until the
 * next Update, so it has to be read between the two calls.
 */
#include "platform/vehicle/gearbox.h"

#include <algorithm>

namespace engine {
namespace {
// Throttle beyond which the driver counts as asking for a direction.
constexpr float DEMAND_THRESHOLD = 0.05f;
// A downshift must leave the engine this far below the upshift point of the same throttle.
constexpr float DOWNSHIFT_MARGIN = 0.92f;
}  // namespace

void Gearbox::Reset() {
  gear_ = target_ = NEUTRAL;
  shifting_ = justEngaged_ = false;
  shiftTimer_ = timeInGear_ = 0;
}

float Gearbox::TotalRatio(int gear) const {
  if (gear == NEUTRAL) return 0.0f;
  if (gear < 0) return -t_.reverseRatio * t_.finalDriveRatio;
  int i = std::min(gear, ForwardGearCount()) - 1;
  return t_.forwardRatios[i] * t_.finalDriveRatio;
}

float Gearbox::UpshiftRpm(float throttle) const {
  float th = std::clamp(throttle, 0.0f, 1.0f);
  return t_.upshiftRpmLightThrottle + (t_.upshiftRpmFullThrottle - t_.upshiftRpmLightThrottle) * th;
}

float Gearbox::DownshiftRpm(float throttle) const {
  float th = std::clamp(throttle, 0.0f, 1.0f);
  return t_.downshiftRpmLightThrottle + (t_.downshiftRpmFullThrottle - t_.downshiftRpmLightThrottle) * th;
}

void Gearbox::StartShift(int gear) {
  target_ = gear;
  shifting_ = true;
  shiftTimer_ = t_.shiftTimeS;
}

void Gearbox::Update(float dt, float demand, float forwardSpeedMps, float shaftRpm) {
  justEngaged_ = false;
  timeInGear_ += dt;
  if (shifting_) {
    shiftTimer_ -= dt;
    if (shiftTimer_ > 0) return;
    gear_ = target_;
    shifting_ = false;
    justEngaged_ = true;
    timeInGear_ = 0;
    // No new shift is chosen in the step that engages a gear, since shaftRpm was still worked out
    // for the gear being left.
    return;
  }
  const bool wantsForward = demand > DEMAND_THRESHOLD, wantsBack = demand < -DEMAND_THRESHOLD;
  // Changes of direction come before the minimum time in gear, so they do not wait for it.
  if (gear_ <= NEUTRAL && wantsForward && forwardSpeedMps > -t_.reverseSelectSpeedMps) return StartShift(1);
  if (gear_ >= NEUTRAL && wantsBack && forwardSpeedMps < t_.reverseSelectSpeedMps) return StartShift(REVERSE);
  if (gear_ < 1 || timeInGear_ < t_.minTimeInGearS) return;

  const float th = std::max(demand, 0.0f);
  if (gear_ < ForwardGearCount() && shaftRpm > UpshiftRpm(th)) return StartShift(gear_ + 1);
  if (gear_ > 1 && shaftRpm < DownshiftRpm(th)) {
    // Keeps the box from hunting: with ratios of 1.5 now and 2.0 below, 3000 rpm would become
    // 4000, which passes only if the upshift point lies above about 4348.
    float rpmBelow = shaftRpm * TotalRatio(gear_ - 1) / TotalRatio(gear_);
    if (rpmBelow < UpshiftRpm(th) * DOWNSHIFT_MARGIN) StartShift(gear_ - 1);
  }
}

}  // namespace engine
