// The compact car's figures on the proving ground, in loose bands around its targets.
#include <gtest/gtest.h>

#include "platform/vehicle/driving_manoeuvres.h"
#include "platform/vehicle/vehicle_tuning_loader.h"

namespace engine {
namespace {

class DrivingTargets : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(VehicleTuningLoader::LoadFile(VehicleTuningLoader::AssetPath("compact"), car)); }
  VehicleTuning car;
};

TEST_F(DrivingTargets, AccelerationTopSpeedShiftsAndIdle) {
  const AccelerationFigures f = DrivingManoeuvres::Acceleration(car);
  EXPECT_GE(f.zeroTo100S, 8.5f);
  EXPECT_LE(f.zeroTo100S, 11.5f);
  EXPECT_GE(f.topSpeedKmh, 185.0f);
  EXPECT_LE(f.topSpeedKmh, 220.0f);
  EXPECT_NEAR(f.idleRpm, 700.0f, 60.0f);
  ASSERT_GE(f.upshiftRpm.size(), 3u);
  for (float rpm : f.upshiftRpm) {
    EXPECT_GE(rpm, 5200.0f);
    EXPECT_LE(rpm, 6300.0f);
  }
}

TEST_F(DrivingTargets, AntiLockShortensTheStopAndKeepsTheSteering) {
  const BrakingFigures withAbs = DrivingManoeuvres::Braking(car, true);
  const BrakingFigures locked = DrivingManoeuvres::Braking(car, false);
  EXPECT_GE(withAbs.distanceM, 34.0f);
  EXPECT_LE(withAbs.distanceM, 44.0f);
  EXPECT_LT(withAbs.lockedShare, 0.05f);
  EXPECT_GT(locked.lockedShare, 0.5f);
  EXPECT_GT(locked.distanceM, withAbs.distanceM + 2.0f);
  // Full steering during the stop turns the car with ABS; with locked wheels it hardly does.
  EXPECT_GT(withAbs.headingChangeDeg, 20.0f);
  EXPECT_LT(locked.headingChangeDeg, 5.0f);
}

TEST_F(DrivingTargets, TractionControlHoldsLaunchSlip) {
  const LaunchFigures withTc = DrivingManoeuvres::Launch(car, true);
  const LaunchFigures without = DrivingManoeuvres::Launch(car, false);
  EXPECT_LE(withTc.meanSlip, 0.2f);
  EXPECT_GT(without.meanSlip, 0.5f);
}

TEST_F(DrivingTargets, StabilityControlCatchesTheSineSteer) {
  const SineSteerFigures withEsp = DrivingManoeuvres::SineSteer(car, true);
  const SineSteerFigures without = DrivingManoeuvres::SineSteer(car, false);
  EXPECT_LE(withEsp.peakBodySlipDeg, 10.0f);
  EXPECT_FALSE(withEsp.spun);
  EXPECT_GT(without.peakBodySlipDeg, 15.0f);
}

TEST_F(DrivingTargets, SkidPadGrip) {
  const SkidPadFigures f = DrivingManoeuvres::SkidPad(car);
  EXPECT_GE(f.lateralG, 0.78f);
  EXPECT_LE(f.lateralG, 0.92f);
}

// The handbrake alone holds the car on a 15 % slope, facing either way; without it the
// car rolls away, so the hold is the brake's doing.
TEST_F(DrivingTargets, HandbrakeHoldsOnASlope) {
  const SlopeFigures held = DrivingManoeuvres::Slope(car, 0.15f, 60.0f);
  EXPECT_LT(held.creepUphillM, 0.01f);
  EXPECT_LT(held.creepDownhillM, 0.01f);
  VehicleTuning noHandbrake = car;
  noHandbrake.brakes.handbrakeTorqueNm = 0;
  const SlopeFigures rolling = DrivingManoeuvres::Slope(noHandbrake, 0.15f, 5.0f);
  EXPECT_GT(rolling.creepUphillM, 1.0f);
  EXPECT_GT(rolling.creepDownhillM, 1.0f);
}

TEST_F(DrivingTargets, SameInputsGiveTheSameTrajectory) {
  const auto a = DrivingManoeuvres::TrajectoryHashOfScriptedDrive(car);
  EXPECT_EQ(a, DrivingManoeuvres::TrajectoryHashOfScriptedDrive(car));
  // The hash does follow the car: a slightly different car drives a different trajectory.
  VehicleTuning heavier = car;
  heavier.body.massKg += 1;
  EXPECT_NE(a, DrivingManoeuvres::TrajectoryHashOfScriptedDrive(heavier));
  // Traffic mode is deterministic too.
  const auto traffic = DrivingManoeuvres::TrajectoryHashOfScriptedDrive(car, car.simulation.trafficSubSteps);
  EXPECT_EQ(traffic, DrivingManoeuvres::TrajectoryHashOfScriptedDrive(car, car.simulation.trafficSubSteps));
}

}  // namespace
}  // namespace engine
