// The touch input: ramps per physics step, the pedal mapping, steering sources, brake
// lights and the reset lift, on a real car standing on flat ground.
#include <cmath>

#include "drive_fixture.h"
#include "platform/input/input.h"
#include "vehicle/car_steering_wheel.h"

namespace tarmac::drive_test {
namespace {

using TypeControl = Manager_PlayerSettings::TypeControl;

class VehicleVarnelInputTest : public DriveFixture {
 protected:
  void SetUp() override {
    World();
    car = SpawnCar();
    ASSERT_NE(car, nullptr);
    input = On<VehicleVarnelInput>(car);
    controller = On<engine::VehiclePhysics>(car);
    ASSERT_TRUE(input && controller);
    Seconds(1.0);  // settle on the springs
  }
  GameObject* car = nullptr;
  VehicleVarnelInput* input = nullptr;
  engine::VehiclePhysics* controller = nullptr;
};

TEST_F(VehicleVarnelInputTest, HeldGasReachesTheControllerAfterThreeStepsAndIsFullFromThe28th) {
  input->Gas(true);
  for (int step = 1; step <= 30; ++step) {
    Step();
    SCOPED_TRACE(step);
    // The demand lags the ramp by a step and counts only above 0.1 while the car stands.
    const float expected = step <= 3 ? 0.0f : std::min(1.0f, (step - 1) * VehicleVarnelInput::STEP_INCREMENT);
    EXPECT_NEAR(controller->throttleInput, expected, 1e-5f);
    EXPECT_FLOAT_EQ(controller->brakeInput, 0.0f);
  }
  EXPECT_FLOAT_EQ(input->gas, 1.0f);
  input->Gas(false);
  Step(27);
  EXPECT_FLOAT_EQ(input->gas, 0.0f);
}

TEST_F(VehicleVarnelInputTest, HandbrakeRampTakes24StepsBothWays) {
  input->Handbrake(true);
  Step(23);
  EXPECT_LT(input->handbrake, 1.0f);
  EXPECT_NEAR(controller->handbrakeInput, 22 * VehicleVarnelInput::STEP_HANDBRAKE, 1e-5f);
  Step();
  EXPECT_FLOAT_EQ(input->handbrake, 1.0f);
  input->Handbrake(false);
  Step(24);
  EXPECT_FLOAT_EQ(input->handbrake, 0.0f);
}

TEST_F(VehicleVarnelInputTest, ATapBetweenTwoStepsChangesNothing) {
  input->Gas(true);
  input->Gas(false);
  input->DirLeft(true);
  input->DirLeft(false);
  Step(3);
  EXPECT_FLOAT_EQ(input->gas, 0.0f);
  EXPECT_FLOAT_EQ(input->dirLeft, 0.0f);
}

TEST(VehicleVarnelInputPedals, ContinuousMappingByDemandAndSpeed) {
  struct Case {
    float forward, reverse, speed, throttle, brake;
  };
  const Case cases[] = {
      {0.5f, 0.0f, 5.0f, 0.5f, 0.0f},    // driving forward: gas is gas
      {0.0f, 0.6f, 5.0f, 0.0f, 0.6f},    // moving forward: the brake pedal brakes
      {0.0f, 0.6f, 0.1f, -0.6f, 0.0f},   // stopped: it drives backwards
      {0.0f, 0.6f, -3.0f, -0.6f, 0.0f},  // and keeps doing so while reversing
      {0.7f, 0.0f, -3.0f, 0.0f, 0.7f},   // gas while rolling back brakes first
      {0.7f, 0.0f, -0.05f, 0.7f, 0.0f},  // ... until the car has nearly stopped
      {0.1f, 0.1f, 0.0f, 0.0f, 0.0f},    // demands at the threshold count as released
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.forward << " " << c.reverse << " " << c.speed);
    const auto p = VehicleVarnelInput::ContinuousPedals(c.forward, c.reverse, c.speed);
    EXPECT_FLOAT_EQ(p.throttle, c.throttle);
    EXPECT_FLOAT_EQ(p.brake, c.brake);
  }
}

TEST_F(VehicleVarnelInputTest, BrakeWhileDrivingBrakesThenReverses) {
  input->Gas(true);
  Seconds(3.0);
  input->Gas(false);
  input->Brake(true);
  Step(5);
  EXPECT_GT(controller->speed(), 0.1f);
  EXPECT_GT(controller->brakeInput, 0.1f);
  EXPECT_NEAR(controller->throttleInput, 1.0f - 4 * VehicleVarnelInput::STEP_DECREMENT, 1e-5f);  // the lagging gas ramp falls
  ASSERT_TRUE(t.StepUntil([&] { return controller->throttleInput < 0.0f; }, 600, STEP));
  EXPECT_FLOAT_EQ(controller->brakeInput, 0.0f);
  Seconds(2.0);
  EXPECT_LT(controller->speed(), -0.5f);
}

TEST_F(VehicleVarnelInputTest, WithoutContinuousModeControlSelectsReverse) {
  input->continuousForwardAndReverse = false;
  input->Brake(true);
  Step(10);
  EXPECT_FLOAT_EQ(controller->throttleInput, 0.0f);
  EXPECT_NEAR(controller->brakeInput, 9 * VehicleVarnelInput::STEP_INCREMENT, 1e-5f);
  engine::Input::Of(t.engine()).InjectKey(engine::KeyCode::LeftControl, true);
  Step();
  EXPECT_NEAR(controller->throttleInput, -10 * VehicleVarnelInput::STEP_INCREMENT, 1e-5f);
  EXPECT_FLOAT_EQ(controller->brakeInput, 0.0f);
}

TEST_F(VehicleVarnelInputTest, SteeringFollowsTheControlType) {
  settings->SetTypeControl(TypeControl::ARROWS);
  input->DirRight(true);
  Step(11);
  EXPECT_NEAR(controller->steerInput, 10 * VehicleVarnelInput::STEP_INCREMENT, 1e-5f);
  input->DirLeft(true);  // both held: the ramps cancel
  Step(40);
  EXPECT_NEAR(controller->steerInput, 0.0f, 1e-5f);
  input->DirLeft(false);
  input->DirRight(false);

  settings->SetTypeControl(TypeControl::ACCEL);
  auto& in = engine::Input::Of(t.engine());
  in.InjectAcceleration({0.5f, -1, 0});
  Step(2);
  EXPECT_NEAR(controller->steerInput, 0.65f, 1e-5f);
  in.InjectAcceleration({-0.9f, -1, 0});
  Step(2);
  EXPECT_FLOAT_EQ(controller->steerInput, -1.0f);

  settings->SetTypeControl(TypeControl::STEER);
  auto* wheel = gui->gameObject()->GetComponentInChildren<CarSteeringWheel>(true);
  if (!wheel) {
    // The HUD's wheel image without its wheel behaviour yet: give it one.
    GameObject* image = t->Find("SteeringWheel");
    ASSERT_NE(image, nullptr);
    wheel = image->AddComponent<CarSteeringWheel>();
    gui->carSteeringWheel = wheel;
  }
  // A finger holds the wheel turned to the left.
  wheel->isPressed = true;
  wheel->wheelAngleScaledToOne = -0.4f;
  Step(2);
  EXPECT_FLOAT_EQ(controller->steerInput, -0.4f);
}

TEST_F(VehicleVarnelInputTest, ResetAllTouchInputLetsGoAndTheRampsFallBack) {
  input->Gas(true);
  input->DirRight(true);
  input->Handbrake(true);
  Step(30);
  input->ResetAllTouchInput();
  EXPECT_FALSE(input->isGas || input->isRight || input->isHandBrake || input->isBraking);
  EXPECT_FLOAT_EQ(input->gas, 1.0f);  // the ramps are not zeroed...
  Step(27);
  EXPECT_FLOAT_EQ(input->gas, 0.0f);  // ...they fall at their own rate
  EXPECT_FLOAT_EQ(input->dirRight, 0.0f);
  EXPECT_FLOAT_EQ(input->handbrake, 0.0f);
}

TEST_F(VehicleVarnelInputTest, BrakeLightsGrowFromRestAndShrinkOnRelease) {
  GameObject* light = car->transform().Find("BrakeLight")->gameObject();
  // One light at 60 frames per second: the scale adds the running time each frame.
  const float expected[] = {0.0f, 1 / 30.f, 3 / 30.f, 6 / 30.f, 10 / 30.f, 15 / 30.f, 21 / 30.f, 28 / 30.f};
  t.Step(1, 1.0 / 60.0);  // the routine's first step uses the last frame's duration
  input->Brake(true);
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(light->transform().localScale().x, expected[i], 1e-4f);
    t.Step(1, 1.0 / 60.0);
  }
  EXPECT_FALSE(input->brakeLightsRoutine.IsRunning());
  EXPECT_NEAR(light->transform().localScale().x, 28 / 30.f, 1e-4f);
  input->Brake(false);
  t.Step(30, 1.0 / 60.0);
  EXPECT_FLOAT_EQ(light->transform().localScale().x, 0.0f);
  EXPECT_TRUE(input->brakeLightsRoutine.IsRunning());  // holds 0 until the next press
}

TEST_F(VehicleVarnelInputTest, ResetCarLiftsThreeMetresAndLevelsKeepingTheHeading) {
  for (Vec3 euler : {Vec3(15, 40, 30), Vec3(0, 120, 180)}) {  // tilted; on its roof
    SCOPED_TRACE(euler.z);
    car->transform().SetPositionAndRotation({5, 2, 5}, engine::EulerToQuat(euler));
    input->ResetCar();
    EXPECT_NEAR(car->transform().position().y, 5.0f, 1e-4f);
    const Vec3 up = car->transform().up();
    EXPECT_NEAR(up.y, 1.0f, 1e-4f);
    EXPECT_NEAR(engine::HeadingDeg(car->transform().forward()), euler.y, 1e-3f);
  }
}

TEST_F(VehicleVarnelInputTest, WithoutAControllerTheStepDoesNothing) {
  input->target.Reset();
  input->Gas(true);
  Step(5);
  EXPECT_FLOAT_EQ(input->gas, 0.0f);
}

}  // namespace
}  // namespace tarmac::drive_test
