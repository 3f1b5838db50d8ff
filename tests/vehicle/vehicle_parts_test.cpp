// The sub-steps on their own: tyre curve, gearbox logic and the brakes' friction.
#include <cmath>

#include <gtest/gtest.h>

#include "platform/vehicle/gearbox.h"
#include "platform/vehicle/steering.h"
#include "platform/vehicle/tyre_model.h"
#include "platform/vehicle/wheel_spin.h"

namespace engine {
namespace {

// Steady force of a tyre rolling at 20 m/s with a fixed slip, after its tread has settled;
// a positive slip angle has the wheel moving to the right of where it points.
TyreForce Settled(const TyreModel& tyre, float slipRatio, float slipAngleDeg, float load) {
  TyreSlipState s;
  TyreForce f;
  const float v = 20, angle = slipAngleDeg * 0.0174533f;
  for (int i = 0; i < 400; ++i)
    f = tyre.Step(s, v * std::cos(angle), v * std::sin(angle), v * std::cos(angle) * (1 + slipRatio), 0.3f, load,
                  1.0f, 0.001f);
  return f;
}

// Below 80 km/h the lock follows its curve; above it the lock narrows with the square of
// the speed and the wheels turn more slowly, so full input at motorway speed asks for
// about the same sideways pull as at 80 km/h.
TEST(Steering, LockAndRateNarrowWithSpeed) {
  const SteeringTuning t;
  const Steering s(t);
  EXPECT_FLOAT_EQ(s.MaxAngleDeg(0), t.lockDeg);
  const float at80 = s.MaxAngleDeg(t.highSpeedMps);
  const float x = t.highSpeedMps / t.lockSpeedMps;
  EXPECT_NEAR(at80, t.lockAtSpeedDeg + (t.lockDeg - t.lockAtSpeedDeg) / (1 + x * x), 1e-4f);
  struct Case { float mps; float maxDeg; } cases[] = {{33.3f, 3.2f}, {41.7f, 1.8f}, {60.0f, 0.9f}};
  float last = at80;
  for (const Case& c : cases) {
    const float lock = s.MaxAngleDeg(c.mps);
    EXPECT_LT(lock, last) << c.mps;
    EXPECT_LE(lock, c.maxDeg) << c.mps;
    // Sideways pull of full input, v^2 * angle, no more than at 80 km/h.
    EXPECT_LE(c.mps * c.mps * lock, t.highSpeedMps * t.highSpeedMps * at80 * 1.001f) << c.mps;
    last = lock;
  }
  EXPECT_FLOAT_EQ(s.MaxAngleDeg(-41.7f), s.MaxAngleDeg(41.7f)) << "reversing counts as speed";

  // In town the wheels follow the input at once; at speed a sweep to full lock takes time.
  const float dt = 0.02f;
  EXPECT_FLOAT_EQ(s.Slew(0, t.lockDeg, 5.0f, dt), t.lockDeg);
  EXPECT_FLOAT_EQ(s.Slew(0, 10, t.highSpeedMps, dt), 10);
  EXPECT_NEAR(s.RateDegPerS(41.7f), s.MaxAngleDeg(41.7f) / t.sweepAtSpeedS, 1e-3f);
  EXPECT_GT(s.RateDegPerS(30.0f), s.RateDegPerS(41.7f));
  EXPECT_NEAR(s.Slew(0, 10, 41.7f, dt), s.RateDegPerS(41.7f) * dt, 1e-5f);
  EXPECT_NEAR(s.Slew(0.5f, -0.5f, 41.7f, dt), 0.5f - s.RateDegPerS(41.7f) * dt, 1e-5f);
  EXPECT_FLOAT_EQ(s.Slew(0, 0.01f, 41.7f, dt), 0.01f) << "never past the target";
}

TEST(TyreModel, LongitudinalForcePeaksAtThePeakSlipAndFallsToTheSlidingShare) {
  TyreTuning t;
  t.loadSensitivity = 0;
  const TyreModel tyre(t);
  const float load = t.nominalLoadN, peak = t.peakFrictionLong * load;
  EXPECT_NEAR(Settled(tyre, t.peakSlipRatio, 0, load).longN, peak, 0.01f * peak);
  EXPECT_LT(Settled(tyre, 0.5f * t.peakSlipRatio, 0, load).longN, 0.95f * peak);
  EXPECT_LT(Settled(tyre, 2.0f * t.peakSlipRatio, 0, load).longN, peak);
  // A locked wheel (slip -1) slides at about the sliding share of the peak, braking.
  const float locked = Settled(tyre, -1.0f, 0, load).longN;
  EXPECT_LT(locked, 0);
  EXPECT_NEAR(-locked / peak, t.slideFrictionShare, 0.05f);
}

TEST(TyreModel, CombinedSlipSharesOneFrictionBudget) {
  TyreTuning t;
  t.loadSensitivity = 0;
  const TyreModel tyre(t);
  const float load = t.nominalLoadN;
  const TyreForce lateralOnly = Settled(tyre, 0, t.peakSlipAngleDeg, load);
  const TyreForce combined = Settled(tyre, t.peakSlipRatio, t.peakSlipAngleDeg, load);
  EXPECT_NEAR(lateralOnly.latN, -t.peakFrictionLat * load, 0.02f * load);  // slip to the right: force to the left
  EXPECT_LT(std::fabs(combined.latN), 0.8f * std::fabs(lateralOnly.latN));
  const float ex = combined.longN / (t.peakFrictionLong * load), ey = combined.latN / (t.peakFrictionLat * load);
  EXPECT_LE(ex * ex + ey * ey, 1.0f + 1e-3f);
}

TEST(TyreModel, FrictionFallsAsTheLoadRises) {
  const TyreModel tyre{TyreTuning{}};
  const float nominal = tyre.tuning().nominalLoadN;
  const float muNominal = Settled(tyre, 0.1f, 0, nominal).longN / nominal;
  const float muDouble = Settled(tyre, 0.1f, 0, 2 * nominal).longN / (2 * nominal);
  EXPECT_LT(muDouble, 0.95f * muNominal);
}

TEST(Gearbox, ShiftsByThrottleDependentRevsAndOnlyTakesReverseWhenSlow) {
  GearboxTuning t;
  Gearbox box(t);
  box.Update(0.02f, 1.0f, 0.0f, 0);
  EXPECT_TRUE(box.Shifting());
  EXPECT_EQ(box.TargetGear(), 1);
  for (int i = 0; i < 60; ++i) box.Update(0.02f, 1.0f, 5.0f, 2000);
  ASSERT_EQ(box.Gear(), 1);
  // Full throttle holds first gear up to the full-throttle upshift point.
  box.Update(0.02f, 1.0f, 10.0f, t.upshiftRpmFullThrottle - 100);
  EXPECT_FALSE(box.Shifting());
  box.Update(0.02f, 1.0f, 10.0f, t.upshiftRpmFullThrottle + 100);
  EXPECT_EQ(box.TargetGear(), 2);
  for (int i = 0; i < 40; ++i) box.Update(0.02f, 0.0f, 10.0f, 2000);
  EXPECT_EQ(box.Gear(), 2);
  // A backwards demand at speed changes nothing; once slow, reverse is selected.
  box.Update(0.02f, -1.0f, 5.0f, 2000);
  EXPECT_NE(box.TargetGear(), Gearbox::REVERSE);
  box.Update(0.02f, -1.0f, 0.5f, 800);
  EXPECT_EQ(box.TargetGear(), Gearbox::REVERSE);
  EXPECT_LT(box.TotalRatio(Gearbox::REVERSE), 0);
}

TEST(Gearbox, NeverDownshiftsIntoOverRevving) {
  GearboxTuning t;
  t.minTimeInGearS = 0;
  t.downshiftRpmFullThrottle = 4000;
  const float below = t.forwardRatios[0] / t.forwardRatios[1];
  for (float rpm : {3990.0f, 3000.0f}) {
    SCOPED_TRACE(rpm);
    Gearbox box(t);
    for (int i = 0; i < 20; ++i) box.Update(0.02f, 1.0f, 0.0f, 0);
    box.Update(0.02f, 1.0f, 10.0f, 7000);
    for (int i = 0; i < 20; ++i) box.Update(0.02f, 1.0f, 20.0f, 4500);
    ASSERT_EQ(box.Gear(), 2);
    // Both are below the kick-down revs; only the second leaves first gear short of its upshift.
    box.Update(0.02f, 1.0f, 20.0f, rpm);
    const bool fits = rpm * below < 0.92f * t.upshiftRpmFullThrottle;
    EXPECT_EQ(box.Shifting(), fits);
    if (box.Shifting()) {
      EXPECT_EQ(box.TargetGear(), 1);
    }
  }
}

TEST(WheelSpin, BrakesHoldAWheelStillButNeverTurnItBackwards) {
  SpinningWheel w;
  w.inertiaKgM2 = 1;
  w.spinRadPerS = 3;
  w.brakeTorqueNm = 500;
  w.roadTorqueNm = 200;  // the road tries to turn it forwards
  for (int i = 0; i < 100; ++i) WheelSpin::StepFree(w, 0.005f);
  EXPECT_EQ(w.spinRadPerS, 0.0f);
  w.roadTorqueNm = -200;  // and now backwards
  for (int i = 0; i < 100; ++i) WheelSpin::StepFree(w, 0.005f);
  EXPECT_EQ(w.spinRadPerS, 0.0f);
  // A road torque stronger than the brake turns it.
  w.roadTorqueNm = 800;
  WheelSpin::StepFree(w, 0.005f);
  EXPECT_GT(w.spinRadPerS, 0.0f);
}

TEST(WheelSpin, AntiLockLetsGoAtItsReleaseSpin) {
  SpinningWheel w;
  w.spinRadPerS = 50;
  w.brakeTorqueNm = 3000;
  w.brakeReleaseSpin = 40;
  for (int i = 0; i < 50; ++i) WheelSpin::StepFree(w, 0.005f);
  EXPECT_FLOAT_EQ(w.spinRadPerS, 40);
}

}  // namespace
}  // namespace engine
