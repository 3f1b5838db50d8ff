// The on-screen steering wheel: a finger turning the image steers, release springs back.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "support/test_engine.h"
#include "vehicle/car_steering_wheel.h"

namespace tarmac {
namespace {

using engine::Vec2;

class CarSteeringWheelTest : public ::testing::Test {
 protected:
  static constexpr float RADIUS = 100.0f;

  void SetUp() override {
    engine::GameObject* image = t.Create("SteeringWheel");
    image->transform().SetPosition({400, 300, 0});
    wheel = image->AddComponent<CarSteeringWheel>();
    t.Step();
  }
  // A point on the rim, `deg` clockwise from the top.
  static Vec2 Rim(float deg) {
    const float r = deg * engine::DEG2RAD;
    return Vec2(400, 300) + RADIUS * Vec2(std::sin(r), std::cos(r));
  }
  // Circle the rim from `from` to `to` degrees in 5 degree steps. The finger's angle is
  // unsigned, so a step that straddles the vertical through the centre measures nothing:
  // the samples there sit a hair either side of it, as a finger sliding across would.
  void Turn(float from, float to) {
    const float step = to > from ? 5.0f : -5.0f;
    for (float a = from + step; (to - a) * step >= 0; a += step) {
      if (std::fmod(std::abs(a), 180.0f) == 0.0f) {
        wheel->Drag(Rim(a - step * 0.0001f));
        wheel->Drag(Rim(a + step * 0.0001f));
      } else {
        wheel->Drag(Rim(a));
      }
    }
  }
  // Press at the top, then circle clockwise up to `deg`.
  void HoldAndTurn(float deg) {
    wheel->Press(true, Rim(0));
    Turn(0, deg);
  }

  engine::testing::TestEngine t;
  CarSteeringWheel* wheel = nullptr;
};

TEST_F(CarSteeringWheelTest, ClockwiseTurnsSteerRightAndStopAtFullLock) {
  HoldAndTurn(90);
  EXPECT_NEAR(wheel->wheelAngle, -90.0f, 1e-3f);
  EXPECT_NEAR(wheel->wheelAngleScaledToOne, 90.0f / 500.0f, 1e-5f);
  // The image turns with the wheel, clockwise on screen.
  EXPECT_NEAR(wheel->transform().eulerAngles().z, 270.0f, 1e-2f);

  // Past one and a half turns it would be -535: the wheel stops at -500 and stays there.
  Turn(90, 535);
  EXPECT_FLOAT_EQ(wheel->wheelAngle, -500.0f);
  EXPECT_FLOAT_EQ(wheel->wheelAngleScaledToOne, 1.0f);
  Turn(535, 715);
  EXPECT_FLOAT_EQ(wheel->wheelAngle, -500.0f);

  // Back the other way it unwinds at once, and goes to the left lock.
  Turn(715, 5);
  EXPECT_NEAR(wheel->wheelAngle, -500.0f + 710.0f, 1e-2f);
  EXPECT_LT(wheel->wheelAngleScaledToOne, 0.0f);
}

TEST_F(CarSteeringWheelTest, NearTheCentreTheWheelHoldsButTheAngleIsMeasured) {
  wheel->Press(true, Rim(0));
  wheel->Drag(Vec2(403, 303));  // 45 degrees, but only 4 px from the centre
  EXPECT_FLOAT_EQ(wheel->wheelAngle, 0.0f);
  EXPECT_FLOAT_EQ(wheel->wheelOldAngle, 45.0f);
  wheel->Drag(Rim(90));  // counts from the 45 measured inside, not from the press
  EXPECT_NEAR(wheel->wheelAngle, -45.0f, 1e-3f);
}

TEST_F(CarSteeringWheelTest, ReleasedItSpringsBackAtItsReturnSpeed) {
  HoldAndTurn(250);
  ASSERT_NEAR(wheel->wheelAngle, -250.0f, 1e-2f);
  const float held = wheel->wheelAngleScaledToOne;
  EXPECT_NEAR(held, 0.5f, 1e-4f);
  t.Step(3);  // held: nothing returns
  EXPECT_NEAR(wheel->wheelAngle, -250.0f, 1e-2f);

  wheel->Press(false, Rim(250));
  EXPECT_FLOAT_EQ(wheel->wheelAngleScaledToOne, held);  // until the first return step
  t.Step();
  // The image and the value trail the angle by one frame.
  EXPECT_FLOAT_EQ(wheel->wheelAngleScaledToOne, held);
  EXPECT_GT(wheel->wheelAngle, -250.0f);

  int frames = 1;
  while (wheel->wheelAngle != 0.0f && frames < 100) {
    t.Step();
    ++frames;
  }
  // 250 degrees at 1000 per second: a quarter of a second.
  EXPECT_NEAR(frames * t.engine().time().deltaTime(), 0.25f, 1.5f / 60.0f);
  EXPECT_FALSE(wheel->isReset);
  EXPECT_GT(wheel->wheelAngleScaledToOne, 0.0f);
  t.Step();
  EXPECT_TRUE(wheel->isReset);
  EXPECT_FLOAT_EQ(wheel->wheelAngleScaledToOne, 0.0f);
}

TEST_F(CarSteeringWheelTest, ResetStraightensAtOnce) {
  HoldAndTurn(120);
  wheel->reset();
  EXPECT_FALSE(wheel->isPressed);
  EXPECT_FLOAT_EQ(wheel->wheelAngleScaledToOne, 0.0f);
  t.Step();
  EXPECT_TRUE(wheel->isReset);
  EXPECT_NEAR(wheel->transform().eulerAngles().z, 0.0f, 1e-3f);
}

}  // namespace
}  // namespace tarmac
