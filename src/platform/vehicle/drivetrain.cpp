#include "platform/vehicle/drivetrain.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr float RPM_PER_RAD_PER_S = 9.5492966f;
// Slip speed (rad/s at the engine) inside which a slipping clutch counts as synchronised.
constexpr float SYNC_BAND_RAD_PER_S = 2.0f;
}  // namespace

Drivetrain::Drivetrain(const VehicleTuning& t)
    : engine_(t.engine),
      gearbox_(t.gearbox),
      clutch_(t.clutch, t.engine.idleRpm),
      differential_(t.differential),
      efficiency_(t.gearbox.efficiency) {
  Reset();
}

void Drivetrain::Reset() {
  gearbox_.Reset();
  engineSpeed_ = engine_.IdleRpm() / RPM_PER_RAD_PER_S;
  locked_ = matchRevs_ = false;
  clutchTorque_ = 0;
}

float Drivetrain::EngineRpm() const { return engineSpeed_ * RPM_PER_RAD_PER_S; }

void Drivetrain::UpdateGearbox(float dt, float demand, float forwardSpeedMps, float drivenSpinRadPerS) {
  float shaftRpm = std::fabs(drivenSpinRadPerS * gearbox_.TotalRatio(gearbox_.Gear())) * RPM_PER_RAD_PER_S;
  gearbox_.Update(dt, demand, forwardSpeedMps, shaftRpm);
  if (gearbox_.Shifting()) locked_ = false;
  // The gearbox blips or holds the throttle so the engine meets the new gear at its revs.
  if (gearbox_.JustEngaged()) matchRevs_ = true;
}

void Drivetrain::Step(float h, float throttle, SpinningWheel& left, SpinningWheel& right) {
  const float ratio = gearbox_.EngagedRatio();
  if (ratio == 0.0f) return StepNeutral(h, throttle, left, right);
  if (matchRevs_) {
    matchRevs_ = false;
    float shaft = ratio * 0.5f * (left.spinRadPerS + right.spinRadPerS);
    if (shaft * RPM_PER_RAD_PER_S > clutch_.BiteRpm()) {
      engineSpeed_ = shaft;
      locked_ = true;
    }
  }
  if (locked_ && StepLocked(h, ratio, throttle, left, right)) return;
  locked_ = false;
  StepSlipping(h, ratio, throttle, left, right);
}

void Drivetrain::StepNeutral(float h, float throttle, SpinningWheel& left, SpinningWheel& right) {
  const float th = gearbox_.Shifting() ? 0.0f : throttle;
  engineSpeed_ = std::max(0.0f, engineSpeed_ + h * engine_.Torque(EngineRpm(), th) / engine_.InertiaKgM2());
  clutchTorque_ = 0;
  locked_ = false;
  left.driveTorqueNm = right.driveTorqueNm = 0;
  differential_.Step(h, 0.0f, 0.0f, left, right);
}

// Returns false (and changes nothing) when the clutch cannot carry the torque the locked
// drivetrain would need: the caller then lets it slip.
bool Drivetrain::StepLocked(float h, float ratio, float throttle, SpinningWheel& left, SpinningWheel& right) {
  const float rpm = EngineRpm();
  const float engineTorque = engine_.Torque(rpm, throttle);
  const float capacity = clutch_.Capacity(rpm, throttle);
  const float inertia = engine_.InertiaKgM2();
  SpinningWheel l = left, r = right;
  differential_.Step(h, ratio * efficiency_ * engineTorque, inertia * ratio * ratio, l, r);
  const float newSpeed = ratio * 0.5f * (l.spinRadPerS + r.spinRadPerS);
  const float transmitted = engineTorque - inertia * (newSpeed - engineSpeed_) / h;
  if (std::fabs(transmitted) > capacity || newSpeed <= 0.0f) return false;
  left = l;
  right = r;
  engineSpeed_ = newSpeed;
  clutchTorque_ = transmitted;
  return true;
}

void Drivetrain::StepSlipping(float h, float ratio, float throttle, SpinningWheel& left, SpinningWheel& right) {
  const float rpm = EngineRpm();
  const float engineTorque = engine_.Torque(rpm, throttle);
  const float capacity = clutch_.Capacity(rpm, throttle);
  const float inertia = engine_.InertiaKgM2();
  const float slipBefore = engineSpeed_ - ratio * 0.5f * (left.spinRadPerS + right.spinRadPerS);
  clutchTorque_ = slipBefore > 0 ? capacity : -capacity;
  if (std::fabs(slipBefore) < SYNC_BAND_RAD_PER_S) clutchTorque_ = std::clamp(engineTorque, -capacity, capacity);
  // Multiplication only while the engine drives a slower gearbox input.
  const float input = engineSpeed_ - slipBefore;
  const float multiplied =
      slipBefore > 0 && engineSpeed_ > 0 ? clutchTorque_ * clutch_.TorqueRatio(input / engineSpeed_) : clutchTorque_;
  differential_.Step(h, ratio * efficiency_ * multiplied, 0.0f, left, right);
  engineSpeed_ = std::max(0.0f, engineSpeed_ + h * (engineTorque - clutchTorque_) / inertia);
  const float slipAfter = engineSpeed_ - ratio * 0.5f * (left.spinRadPerS + right.spinRadPerS);
  const bool synced = (slipAfter > 0) != (slipBefore > 0) || std::fabs(slipAfter) < SYNC_BAND_RAD_PER_S;
  // Lock only while the clutch is biting: at idle it stays open and the engine runs free.
  if (synced && capacity > 0.0f && EngineRpm() > clutch_.BiteRpm()) {
    engineSpeed_ = ratio * 0.5f * (left.spinRadPerS + right.spinRadPerS);
    locked_ = true;
  }
}

}  // namespace engine
