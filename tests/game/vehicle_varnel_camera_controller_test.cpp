// The driving camera: fixed, follow and orbit placement with their damping and limits.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "support/test_engine.h"
#include "vehicle/vehicle_varnel_camera_controller.h"

namespace tarmac {
namespace {

using engine::Vec3;
using Mode = VehicleVarnelCameraController::Mode;

class CameraControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    car = t.Create("Car");
    cam = t.Create("Main Camera");
    controller = cam->AddComponent<VehicleVarnelCameraController>();
    controller->target = car;
  }
  float HorizontalDistance() const {
    Vec3 d = car->transform().position() - cam->transform().position();
    d.y = 0;
    return glm::length(d);
  }

  engine::testing::TestEngine t;
  engine::GameObject* car = nullptr;
  engine::GameObject* cam = nullptr;
  VehicleVarnelCameraController* controller = nullptr;
};

TEST_F(CameraControllerTest, FixedTakesTheFixedPlacementOrFallsBackToTheTarget) {
  controller->mode = Mode::Fixed;
  car->transform().SetPosition({3, 1, 2});
  t.Step();
  EXPECT_NEAR(glm::length(cam->transform().position() - Vec3(3, 1, 2)), 0.0f, 1e-4f);

  engine::GameObject* anchor = t.Create("Bonnet");
  anchor->transform().SetPositionAndRotation({0, 1.2f, 0.8f}, engine::EulerToQuat({3, 90, 0}));
  controller->targetFixedPosition = anchor;
  t.Step();
  EXPECT_NEAR(glm::length(cam->transform().position() - Vec3(0, 1.2f, 0.8f)), 0.0f, 1e-4f);
  EXPECT_NEAR(std::abs(glm::dot(cam->transform().rotation(), anchor->transform().rotation())), 1.0f, 1e-4f);
}

TEST_F(CameraControllerTest, FollowSettlesBehindTheMovingTargetAtItsDistanceAndHeight) {
  controller->smoothFollowSettings.distance = 4.7f;
  controller->smoothFollowSettings.height = 1.3f;
  // The car drives along +x at 10 m/s: the camera ends up on its -x side, at the follow
  // distance horizontally every frame and at the follow height once the damping settles.
  for (int i = 0; i < 600; ++i) {
    car->transform().SetPosition({i * 10.0f / 60.0f, 0.5f, 0});
    t.Step();
    EXPECT_NEAR(HorizontalDistance(), 4.7f, 1e-3f);
  }
  const Vec3 rel = cam->transform().position() - car->transform().position();
  EXPECT_NEAR(rel.x, -4.7f, 0.05f);
  EXPECT_NEAR(rel.z, 0.0f, 0.05f);
  EXPECT_NEAR(rel.y, 1.3f, 0.01f);
  EXPECT_NEAR(controller->smoothTargetAngle(), 90.0f, 0.1f);
  // It looks at the car raised by half the height.
  const Vec3 toLook = glm::normalize(car->transform().position() + Vec3(0, 0.65f, 0) - cam->transform().position());
  EXPECT_NEAR(glm::dot(cam->transform().forward(), toLook), 1.0f, 1e-3f);
}

TEST_F(CameraControllerTest, FollowHoldsItsHeadingBelowOneMetrePerSecond) {
  car->transform().SetEulerAngles({0, 30, 0});
  controller->ResetCamera();
  for (int i = 0; i < 120; ++i) {
    car->transform().SetPosition({-i * 0.5f / 60.0f, 0, 0});  // creeping along -x
    t.Step();
  }
  EXPECT_NEAR(controller->smoothTargetAngle(), 30.0f, 1e-3f);

  // Without velocity following, the heading is the target's own.
  controller->smoothFollowSettings.followVelocity = false;
  car->transform().SetEulerAngles({0, 200, 0});
  t.Step();
  EXPECT_NEAR(controller->smoothTargetAngle(), car->transform().eulerAngles().y, 1e-3f);
}

TEST_F(CameraControllerTest, OrbitPitchAndDistanceStayWithinTheirLimits) {
  controller->mode = Mode::MouseOrbit;
  engine::Input& input = engine::Input::Of(t.engine());
  struct Case {
    float dy, wheel, wantPitch, wantDistance;
  };
  // "Mouse Y" up lowers the pitch; the wheel up brings the camera closer.
  const Case cases[] = {{1000, 1000, -20, 5}, {-1000, -1000, 80, 50}, {20, 10, 80 - 5, 40}};
  for (const Case& c : cases) {
    input.InjectMouseDelta(0, c.dy);
    input.InjectMouseWheel(c.wheel);
    t.Step();
    EXPECT_FLOAT_EQ(controller->orbitY(), c.wantPitch) << c.dy;
    EXPECT_FLOAT_EQ(controller->orbitSettings.distance, c.wantDistance) << c.wheel;
  }
}

TEST_F(CameraControllerTest, OrbitApproachesTheWantedDistanceAndKeepsItsRadius) {
  controller->mode = Mode::MouseOrbit;
  car->transform().SetPosition({5, 0, 5});
  engine::Input& input = engine::Input::Of(t.engine());
  input.InjectMouseWheel(-1000);  // as far as allowed: 50 m
  input.InjectMouseDelta(100, 0);  // 10 units of yaw: 50 degrees
  t.Step();
  const float dt = t.engine().time().deltaTime();
  EXPECT_NEAR(controller->orbitDistance(), 10.0f + 40.0f * 4.0f * dt, 1e-3f);
  EXPECT_FLOAT_EQ(controller->orbitX(), 50.0f);
  for (int i = 0; i < 300; ++i) {
    t.Step();
    EXPECT_NEAR(glm::length(cam->transform().position() - car->transform().position()), controller->orbitDistance(),
                1e-3f);
  }
  EXPECT_NEAR(controller->orbitDistance(), 50.0f, 0.01f);
  EXPECT_NEAR(cam->transform().eulerAngles().y, 50.0f, 0.01f);
}

TEST_F(CameraControllerTest, ACarHandedOverLaterIsFollowedFromBehindItsNose) {
  // The camera woke without a target; the car arrives facing -z and stands still.
  engine::GameObject* late = t.Create("PlayerCar");
  late->transform().SetPositionAndRotation({20, 0, 40}, engine::EulerToQuat({0, 180, 0}));
  controller->target = late;
  t.Step(300);
  EXPECT_NEAR(controller->smoothTargetAngle(), 180.0f, 1e-3f);
  EXPECT_GT(cam->transform().position().z, 40.0f);  // behind a car that faces -z
}

TEST_F(CameraControllerTest, NothingMovesWithoutATarget) {
  controller->target = nullptr;
  cam->transform().SetPosition({1, 2, 3});
  for (Mode m : {Mode::Fixed, Mode::SmoothFollow, Mode::MouseOrbit}) {
    controller->mode = m;
    t.Step(5);
    EXPECT_NEAR(glm::length(cam->transform().position() - Vec3(1, 2, 3)), 0.0f, 1e-5f);
  }
}

}  // namespace
}  // namespace tarmac
