/*
 * Checks the camera maths by calculation alone, with no window opened: world points to screen
 * points and back, picking rays, the view frustum, and the bounds tested against it. The
 * perspective tests take their camera from LookingAlongZ, so they share one lens and one 1280 x
 * 720 screen and the expected pixels can be worked out by hand. The middle is (640, 360), y counts
 * up from the bottom, and z carries the depth along the view.
 */
#include <gtest/gtest.h>

#include "platform/render/camera_projection.h"

namespace engine {
namespace {

constexpr Vec2 SCREEN{1280, 720};

// The identity quaternion is written w first, the order of glm's constructor. The 60 is the full
// vertical angle, so half of it, 30 degrees, gives the top edge.
CameraProjection LookingAlongZ(Vec3 pos = Vec3(0), Quat rot = Quat(1, 0, 0, 0)) {
  return CameraProjection::Perspective(pos, rot, 60, 0.3f, 1000, SCREEN);
}

TEST(CameraProjectionTest, LeftHandedWorldMapsRightUpAndForward) {
  CameraProjection cam = LookingAlongZ();
  Vec3 centre = cam.WorldToScreenPoint({0, 0, 10});
  EXPECT_NEAR(centre.x, 640, 1e-3f);
  EXPECT_NEAR(centre.y, 360, 1e-3f);
  EXPECT_NEAR(centre.z, 10, 1e-4f);
  EXPECT_GT(cam.WorldToScreenPoint({1, 0, 10}).x, 640) << "+X is to the right";
  EXPECT_GT(cam.WorldToScreenPoint({0, 1, 10}).y, 360) << "+Y is up (screen y from the bottom)";
  EXPECT_LT(cam.WorldToScreenPoint({0, 0, -5}).z, 0) << "behind the camera has negative depth";
  // The top edge of a 60 degree view is at tan(30) * distance.
  EXPECT_NEAR(cam.WorldToScreenPoint({0, std::tan(glm::radians(30.0f)) * 10, 10}).y, 720, 1e-2f);
}

TEST(CameraProjectionTest, TurnedCameraSeesAlongItsForward) {
  // Yaw 90: forward is +X; then +Z is on the camera's left.
  CameraProjection cam = LookingAlongZ({0, 0, 0}, EulerToQuat({0, 90, 0}));
  Vec3 ahead = cam.WorldToScreenPoint({20, 0, 0});
  EXPECT_NEAR(ahead.x, 640, 1e-2f);
  EXPECT_NEAR(ahead.z, 20, 1e-3f);
  EXPECT_LT(cam.WorldToScreenPoint({20, 0, 5}).x, 640);
}

TEST(CameraProjectionTest, ScreenPointsRoundTripThroughTheWorld) {
  CameraProjection cam = LookingAlongZ({3, 2, -7}, EulerToQuat({15, -40, 0}));
  for (Vec3 screen : {Vec3(100, 600, 5), Vec3(640, 360, 50), Vec3(1200, 20, 0.5f)}) {
    Vec3 world = cam.ScreenToWorldPoint(screen);
    Vec3 back = cam.WorldToScreenPoint(world);
    EXPECT_NEAR(back.x, screen.x, 1e-2f);
    EXPECT_NEAR(back.y, screen.y, 1e-2f);
    EXPECT_NEAR(back.z, screen.z, 1e-3f);
    Ray ray = cam.ScreenPointToRay(Vec2(screen));
    // The cross product is zero when the offset from the origin is parallel to the ray, so this
    // holds at any depth without knowing the distance along it.
    EXPECT_NEAR(glm::length(glm::cross(world - ray.origin, ray.direction)), 0, 1e-3f) << "point off the ray";
    EXPECT_NEAR(glm::distance(ray.origin, Vec3(3, 2, -7)), 0, 1e-4f);
  }
}

TEST(CameraProjectionTest, OrthographicKeepsSizeWithDistance) {
  CameraProjection cam = CameraProjection::Orthographic(Vec3(0), Quat(1, 0, 0, 0), 5, 0.1f, 100, SCREEN);
  // The size 5 is half the view's height: y = 5 lands on the top edge, 720, at depth 10 and at
  // depth 90 alike.
  EXPECT_NEAR(cam.WorldToScreenPoint({0, 5, 10}).y, 720, 1e-2f);
  EXPECT_NEAR(cam.WorldToScreenPoint({0, 5, 90}).y, 720, 1e-2f);
  Ray r = cam.ScreenPointToRay({640, 720});
  EXPECT_NEAR(r.direction.z, 1, 1e-5f);
  EXPECT_NEAR(r.origin.y, 5, 1e-4f);
}

TEST(FrustumTest, KeepsWhatIsInViewAndDropsWhatIsNot) {
  // At depth 20 the view reaches 20 * tan(30) * 16/9, about 20.5, to each side. The straddling box
  // spans x 13 to 27 and so crosses that edge, while the one around the camera reaches z = 0.5,
  // past the near plane at 0.3.
  Frustum f = LookingAlongZ().GetFrustum();
  struct Case {
    const char* what;
    Bounds box;
    bool visible;
  } cases[] = {
      {"ahead", Bounds::FromCenterSize({0, 0, 20}, Vec3(2)), true},
      {"behind", Bounds::FromCenterSize({0, 0, -20}, Vec3(2)), false},
      {"far left", Bounds::FromCenterSize({-200, 0, 20}, Vec3(2)), false},
      {"straddling the right edge", Bounds::FromCenterSize({20, 0, 20}, Vec3(14)), true},
      {"past the far plane", Bounds::FromCenterSize({0, 0, 1100}, Vec3(10)), false},
      {"around the camera", Bounds::FromCenterSize({0, 0, 0}, Vec3(1)), true},
      {"empty", Bounds{}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(f.Intersects(c.box), c.visible) << c.what;
  EXPECT_TRUE(f.Contains({0, 0, 1}));
  EXPECT_FALSE(f.Contains({0, 0, 0.1f})) << "in front of the near plane";
}

TEST(BoundsTest, TransformedBoxCoversTheRotatedCorners) {
  Bounds unit = Bounds::FromCenterSize(Vec3(0), Vec3(2));
  // The rotation applies first, then the shift. A corner at (1, 1) in x and z is sqrt(2) from the
  // axis, so 45 degrees of turn puts it at x = 10 + 1.414.
  Mat4 m = glm::rotate(glm::translate(Mat4(1), Vec3(10, 0, 0)), glm::radians(45.0f), Vec3(0, 1, 0));
  Bounds b = unit.Transformed(m);
  EXPECT_NEAR(b.max.x, 10 + std::sqrt(2.0f), 1e-4f);
  EXPECT_NEAR(b.min.z, -std::sqrt(2.0f), 1e-4f);
  EXPECT_NEAR(b.max.y, 1, 1e-5f);
  EXPECT_TRUE(Bounds{}.Transformed(m).Empty());
}

}  // namespace
}  // namespace engine
