#pragma once
// Tyre forces from slip: a Pacejka-like curve over the combined, normalised slip, with
// friction that falls as the load rises.
//
// The slips are carried as the tread's deflection (relaxation-length model): the tread
// sticks to the road and winds up as the rim moves over it, and relaxes as the tyre rolls.
// At speed this settles to the usual slip ratio and slip angle; at standstill it is a
// stiff spring, which is what holds a parked car on a slope without creeping.
#include <array>

#include "platform/vehicle/vehicle_tuning.h"

namespace engine {

struct TyreSlipState {
  float deflectionLongM = 0;  // positive when the tyre drives the car forward
  float deflectionLatM = 0;   // positive when the tyre pushes the car to the right
};

struct TyreForce {
  float longN = 0;
  float latN = 0;
  // d(longN)/d(wheel spin) over the sub-step just taken: lets the wheel-spin integration
  // treat the tyre implicitly, so stiff tyres stay stable at any sub-step.
  float longPerSpinNsPerRad = 0;
  // How far the tread's deflection moves per rad/s of spin change in that sub-step.
  float deflectionPerSpinMPerRad = 0;
  // Largest longitudinal force the road can give at this load.
  float peakLongN = 0;
  // Plain steady-state slips for read-outs and the aids (the slip angle as its tangent,
  // positive when the road pushes the tyre to the right).
  float slipRatio = 0;
  float slipAngleTan = 0;
};

class TyreModel {
 public:
  TyreModel() : TyreModel(TyreTuning{}) {}
  explicit TyreModel(const TyreTuning& t);

  // Advances the deflection over `h` seconds and returns the force the road puts on the
  // wheel. `vLong`/`vLat` are the rim's velocity over the road along the wheel's heading and
  // to its right, `surfaceSpeed` is spin x radius, `grip` the surface's friction factor.
  TyreForce Step(TyreSlipState& s, float vLong, float vLat, float surfaceSpeed, float radius, float load, float grip,
                 float h) const;

  // Normalised force (peak 1 at slip 1) of a normalised combined slip, from a table.
  float Curve(float slip) const;
  // The same from the formula; the table is built from it.
  float CurveExact(float slip) const;
  // Friction factor of the tyre under a load (1 at the nominal load).
  float LoadFactor(float load) const;
  // Plain steady-state slip ratio of a wheel, the same definition the aids and the
  // read-outs use: below 1 m/s the ground speed is taken as 1 m/s so a launch reads sensibly.
  static float SteadySlipRatio(float vLong, float surfaceSpeed);

  const TyreTuning& tuning() const { return t_; }

 private:
  TyreTuning t_;
  float curveB_ = 1;
  float curveC_ = 1.5f;
  float peakSlipTan_ = 0.13f;
  // sin(C atan(B x)) costs two library calls; four wheels times every sub-step is enough
  // for a table to pay. Linear steps of 1/32 stay within 0.1 % of the formula.
  static constexpr int CURVE_SAMPLES_PER_SLIP = 32;
  static constexpr int CURVE_MAX_SLIP = 24;
  std::array<float, CURVE_SAMPLES_PER_SLIP * CURVE_MAX_SLIP + 2> curve_{};
};

}  // namespace engine
