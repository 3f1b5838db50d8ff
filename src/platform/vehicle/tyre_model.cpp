#include "platform/vehicle/tyre_model.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float PI = 3.14159265358979f;
constexpr float DEG2RAD_F = PI / 180.0f;
// Ground speed below which slips are measured against this speed instead: a slip ratio of
// a car at rest has no meaning, a slip speed does.
constexpr float SLIP_SPEED_FLOOR_MPS = 1.0f;
// The tread may wind up past its elastic peak only as far as the steady slip goes, so a
// tyre sliding at standstill does not store a deflection it would take seconds to unwind.
constexpr float ELASTIC_LIMIT = 1.0f;
// Normalised slip past the peak over which the force turns to the sliding direction.
constexpr float SLIDE_BLEND = 2.0f;

}  // namespace

TyreModel::TyreModel(const TyreTuning& t) : t_(t) {
  // sin(C * pi / 2) is the grip left far past the peak; B puts the peak at slip 1.
  float share = std::clamp(t_.slideFrictionShare, 0.05f, 0.99f);
  curveC_ = 2.0f - 2.0f * std::asin(share) / PI;
  curveB_ = std::tan(PI / (2.0f * curveC_));
  peakSlipTan_ = std::tan(t_.peakSlipAngleDeg * DEG2RAD_F);
  for (size_t i = 0; i < curve_.size(); ++i) curve_[i] = CurveExact(static_cast<float>(i) / CURVE_SAMPLES_PER_SLIP);
}

float TyreModel::CurveExact(float slip) const { return std::sin(curveC_ * std::atan(curveB_ * slip)); }

float TyreModel::Curve(float slip) const {
  const float x = std::clamp(slip, 0.0f, static_cast<float>(CURVE_MAX_SLIP)) * CURVE_SAMPLES_PER_SLIP;
  const int i = static_cast<int>(x);
  const float f = x - static_cast<float>(i);
  return curve_[i] + (curve_[i + 1] - curve_[i]) * f;
}

float TyreModel::LoadFactor(float load) const {
  float f = 1.0f - t_.loadSensitivity * (load - t_.nominalLoadN) / t_.nominalLoadN;
  return std::clamp(f, 0.5f, 1.3f);
}

float TyreModel::SteadySlipRatio(float vLong, float surfaceSpeed) {
  return (surfaceSpeed - vLong) / std::max(std::fabs(vLong), SLIP_SPEED_FLOOR_MPS);
}

TyreForce TyreModel::Step(TyreSlipState& s, float vLong, float vLat, float surfaceSpeed, float radius, float load,
                          float grip, float h) const {
  const float sigX = t_.relaxationLengthLongM, sigY = t_.relaxationLengthLatM;
  const float speed = std::fabs(vLong);
  // Implicit relaxation: stable however fast the tyre rolls.
  const float relaxX = 1.0f + speed * h / sigX;
  const float relaxY = 1.0f + speed * h / sigY;
  const float oldX = s.deflectionLongM, oldY = s.deflectionLatM;
  float ux = (oldX + (surfaceSpeed - vLong) * h) / relaxX;
  float uy = (oldY - vLat * h) / relaxY;

  const float toNormX = 1.0f / (sigX * t_.peakSlipRatio), toNormY = 1.0f / (sigY * peakSlipTan_);
  float nx = ux * toNormX, ny = uy * toNormY;
  float slip = std::sqrt(nx * nx + ny * ny);
  const float vRef = std::max(speed, SLIP_SPEED_FLOOR_MPS);
  const float steadyX = (surfaceSpeed - vLong) / vRef, steadyY = -vLat / vRef;
  const float steadyNx = steadyX / t_.peakSlipRatio, steadyNy = steadyY / peakSlipTan_;
  const float cap = std::max(ELASTIC_LIMIT, std::sqrt(steadyNx * steadyNx + steadyNy * steadyNy));
  if (slip > cap) {
    float k = cap / slip;
    ux *= k, uy *= k, nx *= k, ny *= k, slip = cap;
  }
  s.deflectionLongM = ux;
  s.deflectionLatM = uy;

  TyreForce f;
  f.deflectionPerSpinMPerRad = h * radius / relaxX;
  f.slipRatio = steadyX;
  f.slipAngleTan = steadyY;
  if (load <= 0.0f) return f;

  const float mu = LoadFactor(load) * grip;
  const float peakX = mu * t_.peakFrictionLong * load, peakY = mu * t_.peakFrictionLat * load;
  const float gainPerSlip = slip > 1e-5f ? Curve(slip) / slip : curveB_ * curveC_;
  float dirX = nx, dirY = ny;
  if (slip > ELASTIC_LIMIT) {
    // A sliding tyre rubs against the way it slides: well past the peak the force turns
    // from the normalised slip's direction to the sliding velocity's, so a locked front
    // wheel no longer steers the car.
    const float px = ux / sigX, py = uy / sigY;
    const float pLen = std::sqrt(px * px + py * py);
    const float toSlide = std::min(1.0f, (slip - ELASTIC_LIMIT) / SLIDE_BLEND);
    if (pLen > 1e-6f) {
      dirX += (px / pLen * slip - nx) * toSlide;
      dirY += (py / pLen * slip - ny) * toSlide;
    }
  }
  const float damping = t_.dampingNsPerM;
  float fx = peakX * gainPerSlip * dirX + damping * (ux - oldX) / h;
  float fy = peakY * gainPerSlip * dirY + damping * (uy - oldY) / h;
  // Friction ellipse: the damping may not push the tyre past what the road can give.
  const float e = (fx / peakX) * (fx / peakX) + (fy / peakY) * (fy / peakY);
  if (e > 1.0f) {
    float k = 1.0f / std::sqrt(e);
    fx *= k, fy *= k;
  }
  f.longN = fx;
  f.latN = fy;
  f.peakLongN = peakX;
  const float secant = peakX * gainPerSlip * toNormX;  // N per metre of deflection
  f.longPerSpinNsPerRad = (secant * h + damping) * radius / relaxX;
  return f;
}

}  // namespace engine
