#include "platform/vehicle/driver_aids.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float DEG2RAD_F = 0.017453292f;
constexpr float GRAVITY = 9.81f;
// Below this speed ABS drops out so the car can come to a stop with locked wheels.
constexpr float ABS_MIN_SPEED_MPS = 2.0f;
// Slips are measured against at least this ground speed (the same floor the tyre read-outs use).
constexpr float SLIP_SPEED_FLOOR_MPS = 1.0f;
// Traction control may brake a spinning wheel with up to this torque.
constexpr float TC_BRAKE_NM = 1400;
// Throttle cut: per second and per target-slip of excess slip; recovery per second.
constexpr float TC_CUT_PER_S = 3.0f;
constexpr float TC_RECOVER_PER_S = 1.5f;
constexpr float TC_MIN_THROTTLE = 0.15f;
// Speed at which the reference car's understeer halves its yaw response.
constexpr float CHARACTERISTIC_SPEED_MPS = 28.0f;
// Share of the road's grip the reference yaw rate may use.
constexpr float REFERENCE_GRIP = 0.9f;
constexpr float ESC_MIN_SPEED_MPS = 5.0f;
// Understeer is corrected more gently than oversteer: braking the inner rear also slows the car.
constexpr float ESC_UNDERSTEER_SHARE = 0.5f;
constexpr float ESC_SLIP_GAIN_PER_RAD = 4.0f;

}  // namespace

void DriverAids::Reset() {
  tractionThrottle_ = stabilityThrottle_ = 1;
  std::fill(escBrake_, escBrake_ + WHEELS, 0.0f);
}

float DriverAids::BrakeReleaseSpin(float vLongMps, float radiusM) const {
  if (!switches.abs || std::fabs(vLongMps) < ABS_MIN_SPEED_MPS) return 0.0f;
  return vLongMps * (1.0f - t_.absSlipRatio) / radiusM;
}

float DriverAids::TractionSpinLimit(float vLongMps, float radiusM, float direction) const {
  const float ground = std::max(0.0f, vLongMps * direction);
  const float limit = ground + t_.tcSlipRatio * std::max(ground, SLIP_SPEED_FLOOR_MPS);
  return direction * limit / radiusM;
}

float DriverAids::TractionBrakeTorque() const { return switches.tractionControl ? TC_BRAKE_NM : 0.0f; }

void DriverAids::UpdateTraction(float dt, float worstDriveSlip, float throttle) {
  if (!switches.tractionControl || throttle <= 0.0f) {
    tractionThrottle_ = 1;
    return;
  }
  const float excess = (worstDriveSlip - t_.tcSlipRatio) / t_.tcSlipRatio;
  if (excess > 0) tractionThrottle_ -= dt * TC_CUT_PER_S * std::min(excess, 3.0f);
  else tractionThrottle_ += dt * TC_RECOVER_PER_S;
  tractionThrottle_ = std::clamp(tractionThrottle_, TC_MIN_THROTTLE, 1.0f);
}

float DriverAids::ReferenceYawRate(const StabilityView& v) const {
  const float u = v.forwardSpeedMps;
  const float ratio = u / CHARACTERISTIC_SPEED_MPS;
  float r = u * std::tan(v.frontSteerRad) / (v.wheelbaseM * (1.0f + ratio * ratio));
  const float limit = REFERENCE_GRIP * GRAVITY / std::max(std::fabs(u), 1.0f);
  return std::clamp(r, -limit, limit);
}

bool DriverAids::StabilityActive() const {
  for (float b : escBrake_)
    if (b > 0) return true;
  return false;
}

void DriverAids::UpdateStability(float, const StabilityView& v) {
  std::fill(escBrake_, escBrake_ + WHEELS, 0.0f);
  stabilityThrottle_ = 1;
  if (!switches.stabilityControl || v.forwardSpeedMps < ESC_MIN_SPEED_MPS) return;

  const float reference = ReferenceYawRate(v);
  float error = v.yawRateRadPerS - reference;  // positive: turning right more than asked
  // A tail sliding out beyond the slip limit adds to the error whatever the yaw says.
  const float slip = std::atan2(v.lateralSpeedMps, v.forwardSpeedMps);
  const float slipLimit = t_.escSlipAngleDeg * DEG2RAD_F;
  if (slip < -slipLimit) error += ESC_SLIP_GAIN_PER_RAD * (-slip - slipLimit);
  if (slip > slipLimit) error -= ESC_SLIP_GAIN_PER_RAD * (slip - slipLimit);

  const float beyond = std::fabs(error) - t_.escYawDeadbandRadPerS;
  if (beyond <= 0) return;
  // Oversteer (yawing further than asked, or against the steering) is caught at the outer
  // front wheel; understeer at the inner rear.
  const bool oversteer = (error > 0) == (v.yawRateRadPerS > 0) || std::fabs(v.yawRateRadPerS) > std::fabs(reference);
  float torque = std::min(t_.escMaxBrakeNm, t_.escBrakeNmPerRadPerS * beyond);
  if (!oversteer) torque *= ESC_UNDERSTEER_SHARE;
  const bool leftSide = error > 0;  // braking the left wheels turns the car to the left
  const int wheel = (oversteer ? 0 : 2) + (leftSide ? 0 : 1);
  escBrake_[wheel] = torque;
  stabilityThrottle_ = 1.0f - 0.8f * torque / t_.escMaxBrakeNm;
}

}  // namespace engine
