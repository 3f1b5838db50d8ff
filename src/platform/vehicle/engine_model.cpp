#include "platform/vehicle/engine_model.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Governor gain: the idle throttle rises by this much per rpm the engine sags below idle.
constexpr float IDLE_GAIN_PER_RPM = 1.0f / 300.0f;
// The limiter fades the fuel out over this many rpm above the redline, not in one cut,
// so the revs settle on the limiter instead of chattering around it.
constexpr float LIMITER_WIDTH_RPM = 150.0f;
constexpr float RAD_PER_S_PER_RPM = 0.10471976f;
}  // namespace

EngineModel::EngineModel(const EngineTuning& t) : t_(t) {
  if (t_.torqueCurveRpmNm.empty()) t_.torqueCurveRpmNm = EngineTuning{}.torqueCurveRpmNm;
  // The throttle that exactly balances the engine's own drag at idle.
  float full = FullThrottleTorque(t_.idleRpm), drag = FrictionTorque(t_.idleRpm);
  idleHoldThrottle_ = full + drag > 0 ? drag / (full + drag) : 0.0f;
}

float EngineModel::FullThrottleTorque(float rpm) const {
  const auto& c = t_.torqueCurveRpmNm;
  if (rpm <= c.front().first) return c.front().second;
  if (rpm >= c.back().first) return c.back().second;
  auto hi = std::upper_bound(c.begin(), c.end(), rpm, [](float r, const auto& p) { return r < p.first; });
  auto lo = hi - 1;
  float t = (rpm - lo->first) / (hi->first - lo->first);
  return lo->second + (hi->second - lo->second) * t;
}

float EngineModel::FrictionTorque(float rpm) const {
  return t_.frictionTorqueNm + t_.frictionTorqueNmPerKrpm * std::max(rpm, 0.0f) * 0.001f;
}

float EngineModel::IdleThrottle(float rpm) const {
  return std::clamp(idleHoldThrottle_ + (t_.idleRpm - rpm) * IDLE_GAIN_PER_RPM, 0.0f, 1.0f);
}

float EngineModel::ThrottleFromPedal(float pedal) const {
  const float rest = 1.0f - std::clamp(pedal, 0.0f, 1.0f);
  if (t_.throttleExponent == 2.0f) return 1.0f - rest * rest;  // the usual map, without pow
  return 1.0f - std::pow(rest, t_.throttleExponent);
}

float EngineModel::Torque(float rpm, float pedal) const {
  float th = std::max(ThrottleFromPedal(pedal), IdleThrottle(rpm));
  if (rpm > t_.redlineRpm) th *= std::max(0.0f, 1.0f - (rpm - t_.redlineRpm) / LIMITER_WIDTH_RPM);
  return th * FullThrottleTorque(rpm) - (1.0f - th) * FrictionTorque(rpm);
}

float EngineModel::PeakPowerKw() const {
  float best = 0;
  for (float rpm = t_.idleRpm; rpm <= t_.redlineRpm; rpm += 50.0f)
    best = std::max(best, FullThrottleTorque(rpm) * rpm * RAD_PER_S_PER_RPM);
  return best * 0.001f;
}

}  // namespace engine
