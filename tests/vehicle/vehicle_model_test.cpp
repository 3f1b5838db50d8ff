#include <cmath>
#include <limits>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include "platform/vehicle/proving_ground.h"
#include "platform/vehicle/vehicle_tuning_loader.h"

namespace engine {
namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float INF = std::numeric_limits<float>::infinity();

VehicleTuning Compact() {
  VehicleTuning t;
  VehicleTuningLoader::LoadFile(VehicleTuningLoader::AssetPath("compact"), t);
  return t;
}

btVector3 Position(ProvingGround& g) { return g.body().getWorldTransform().getOrigin(); }
btVector3 Up(ProvingGround& g) { return g.body().getWorldTransform().getBasis().getColumn(1); }

bool AllReadoutsFinite(VehicleModel& car) {
  bool ok = std::isfinite(car.ForwardSpeedMps()) && std::isfinite(car.EngineRpm()) &&
            std::isfinite(car.BodySlipAngleDeg()) && std::isfinite(car.YawRateRadPerS());
  for (int i = 0; i < VehicleModel::WHEELS; ++i) {
    const WheelState& w = car.wheel(i);
    ok &= std::isfinite(w.spinRadPerS) && std::isfinite(w.loadN) && std::isfinite(w.slipRatio) &&
          std::isfinite(w.slipAngleDeg) && std::isfinite(w.longForceN) && std::isfinite(w.latForceN);
  }
  return ok;
}

TEST(VehicleInput, BadNumbersBecomeZeroAndRangesAreClamped) {
  const VehicleInput in = VehicleInput::Sanitized({NaN, INF, -INF, 2.0f});
  EXPECT_EQ(in.steering, 0.0f);
  EXPECT_EQ(in.throttle, 0.0f);
  EXPECT_EQ(in.brake, 0.0f);
  EXPECT_EQ(in.handbrake, 1.0f);
  const VehicleInput clamped = VehicleInput::Sanitized({-3.0f, -1.5f, 0.5f, -1.0f});
  EXPECT_EQ(clamped.steering, -1.0f);
  EXPECT_EQ(clamped.throttle, -1.0f);
  EXPECT_EQ(clamped.brake, 0.5f);
  EXPECT_EQ(clamped.handbrake, 0.0f);
}

// Bad numbers never reach the simulation: a car fed only NaN and infinities stays parked,
// and one fed them while driving carries on as if the pedals were released.
TEST(VehicleModel, NonFiniteInputsActLikeNeutralInputs) {
  const VehicleTuning t = Compact();
  ProvingGround parked(t);
  parked.Idle(1.0f);
  const btVector3 start = Position(parked);
  for (int i = 0; i < 200; ++i) parked.Step({NaN, INF, NaN, -INF});
  EXPECT_LT((Position(parked) - start).length(), 0.005f);
  EXPECT_TRUE(AllReadoutsFinite(parked.car()));

  ProvingGround a(t), b(t);
  for (ProvingGround* g : {&a, &b})
    for (int i = 0; i < 150; ++i) g->Step({0.2f, 1.0f, 0, 0});
  for (int i = 0; i < 100; ++i) {
    a.Step({NaN, NaN, INF, NaN});
    b.Step({0, 0, 0, 0});
  }
  EXPECT_EQ(Position(a), Position(b));
}

TEST(VehicleModel, ResetPutsACarOnItsRoofBackOnItsWheels) {
  ProvingGround g(Compact());
  g.car().SetInput({});
  // Roll the car onto its roof: turned half a turn about its forward axis, heading 30 degrees.
  btTransform t = g.body().getWorldTransform();
  btQuaternion roof(btVector3(0, 1, 0), 0.5236f);
  roof *= btQuaternion(btVector3(0, 0, 1), 3.14159f);
  t.setRotation(roof);
  t.setOrigin(btVector3(3, 1.2f, 4));
  g.body().setWorldTransform(t);
  g.Idle(3.0f);
  ASSERT_LT(Up(g).y(), -0.9f);
  EXPECT_EQ(g.car().GroundedWheels(), 0);

  g.car().Reset();
  EXPECT_GT(Up(g).y(), 0.999f);
  EXPECT_EQ(g.body().getLinearVelocity().length(), 0.0f);
  EXPECT_EQ(g.car().Gear(), 0);
  const btVector3 forward = g.body().getWorldTransform().getBasis().getColumn(2);
  EXPECT_NEAR(std::atan2(forward.x(), forward.z()), 0.5236f, 0.02f);
  g.Idle(2.0f);
  EXPECT_EQ(g.car().GroundedWheels(), 4);
  EXPECT_NEAR(Position(g).x(), 3.0f, 0.3f);
  EXPECT_NEAR(Position(g).z(), 4.0f, 0.3f);
  EXPECT_LT(g.body().getLinearVelocity().length(), 0.01f);
  // And it drives off again.
  for (int i = 0; i < 100; ++i) g.Step({0, 1, 0, 0});
  EXPECT_GT(g.car().ForwardSpeedMps(), 3.0f);
}

TEST(VehicleModel, ACarFallingThroughTheWorldKeepsReportingNumbers) {
  ProvingGround g(Compact());
  g.RemoveGround();
  // Ten minutes of falling with the driver doing everything at once.
  for (int i = 0; i < 30000; ++i) {
    const float s = std::sin(i * 0.01f);
    g.Step({s, 1.0f, s > 0 ? s : 0.0f, 1.0f});
  }
  EXPECT_TRUE(AllReadoutsFinite(g.car()));
  EXPECT_EQ(g.car().GroundedWheels(), 0);
  EXPECT_LT(Position(g).y(), -1000.0f);
  g.car().Reset();  // nothing below to stand on: stays where it is, upright, at rest
  EXPECT_TRUE(AllReadoutsFinite(g.car()));
  EXPECT_GT(Up(g).y(), 0.999f);
}

struct HookCall {
  int wheel;
  float angleDeg, maxAngleDeg;
};

TEST(VehicleModel, SteeringHookGetsEachSteeredWheelsAngleAndTheLockEveryStep) {
  const VehicleTuning t = Compact();
  ProvingGround g(t);
  std::vector<HookCall> calls;
  g.car().SetSteeringHook([&](int wheel, float angle, float max) { calls.push_back({wheel, angle, max}); });

  g.Step({1.0f, 0, 0, 0});
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].wheel, VehicleModel::FRONT_LEFT);
  EXPECT_EQ(calls[1].wheel, VehicleModel::FRONT_RIGHT);
  for (const HookCall& c : calls) {
    EXPECT_NEAR(c.maxAngleDeg, t.steering.lockDeg, 0.1f);  // standing still: full lock
    EXPECT_FLOAT_EQ(c.angleDeg, c.maxAngleDeg);            // full right
  }
  calls.clear();
  g.Step({-0.5f, 0, 0, 0});
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_FLOAT_EQ(calls[0].angleDeg, -0.5f * calls[0].maxAngleDeg);

  // At speed the lock narrows, and the hook is told the narrower maximum; the wheels
  // get there at the steering's rate.
  while (g.car().ForwardSpeedMps() < 25.0f && g.time() < 30) g.Step({0, 1, 0, 0});
  calls.clear();
  g.Step({1.0f, 1, 0, 0});
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_LT(calls[0].maxAngleDeg, 0.5f * t.steering.lockDeg);
  EXPECT_GT(calls[0].angleDeg, 0.0f);
  EXPECT_LT(calls[0].angleDeg, calls[0].maxAngleDeg);
  for (int i = 0; i < 25; ++i) {
    calls.clear();
    g.Step({1.0f, 1, 0, 0});
  }
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_NEAR(calls[0].angleDeg, calls[0].maxAngleDeg, 0.05f);
  EXPECT_FLOAT_EQ(calls[0].maxAngleDeg, g.car().CurrentMaxSteerDeg());
  // Only steered wheels are reported: a car steering with no wheel calls nothing.
  VehicleTuning noSteer = t;
  noSteer.front.steered = false;
  ProvingGround h(noSteer);
  int count = 0;
  h.car().SetSteeringHook([&](int, float, float) { ++count; });
  h.Step({1.0f, 0, 0, 0});
  EXPECT_EQ(count, 0);
}

TEST(VehicleModel, BackwardsThrottleBrakesFirstThenReverses) {
  ProvingGround g(Compact());
  for (int i = 0; i < 200; ++i) g.Step({0, 1, 0, 0});
  ASSERT_GT(g.car().ForwardSpeedMps(), 8.0f);
  const int gear = g.car().Gear();
  ASSERT_GE(gear, 1);
  float prev = g.car().ForwardSpeedMps();
  while (g.car().ForwardSpeedMps() > 1.5f) {
    g.Step({0, -1, 0, 0});
    EXPECT_LT(g.car().ForwardSpeedMps(), prev);
    EXPECT_GE(g.car().Gear(), 1);
    prev = g.car().ForwardSpeedMps();
  }
  for (int i = 0; i < 250; ++i) g.Step({0, -1, 0, 0});
  EXPECT_EQ(g.car().Gear(), -1);
  EXPECT_LT(g.car().ForwardSpeedMps(), -3.0f);
  EXPECT_LT(g.car().wheel(VehicleModel::FRONT_LEFT).spinRadPerS, 0.0f);
}

// Released pedals at a standstill: the launch clutch is open, so the car neither creeps
// nor drifts, and the engine idles.
TEST(VehicleModel, StandsStillWithNoInput) {
  ProvingGround g(Compact());
  g.Step({0, 1, 0, 0});  // engage first gear
  g.Idle(2.0f);
  const btVector3 start = Position(g);
  g.Idle(30.0f);
  EXPECT_LT((Position(g) - start).length(), 0.002f);
  EXPECT_NEAR(g.car().EngineRpm(), 700.0f, 30.0f);
  EXPECT_EQ(g.car().GroundedWheels(), 4);
}

}  // namespace
}  // namespace engine
