// The curve the car hands to the camera's field of view.
#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "platform/core/field_traits.h"
#include "vehicle/animation_curve.h"

namespace tarmac {
namespace {

TEST(AnimationCurveTest, StraightLineWithItsEndsHeld) {
  const AnimationCurve fov = AnimationCurve::Linear(0.0f, 60.0f, 1.0f, 80.0f);
  // Halfway between the keys gives 60 + 0.5 * 20 = 70; before the first and after the last key the
  // end values hold.
  const std::pair<float, float> cases[] = {{-0.4f, 60.0f}, {0.0f, 60.0f}, {0.5f, 70.0f}, {1.0f, 80.0f}, {3.0f, 80.0f}};
  for (auto [at, want] : cases) EXPECT_FLOAT_EQ(fov.Evaluate(at), want) << at;
  // NaN compares false with every key time, yet must still give a usable value, here the first
  // key's.
  EXPECT_FLOAT_EQ(fov.Evaluate(std::numeric_limits<float>::quiet_NaN()), 60.0f);
  EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.3f), 0.0f);
}

TEST(AnimationCurveTest, KeysInAnyOrderAndFromSceneFiles) {
  AnimationCurve c;
  c.AddKey(1.0f, 10.0f);
  c.AddKey(0.0f, 0.0f);
  c.AddKey(2.0f, 0.0f);
  // Keys were added out of order; 1.5 lies halfway from 10 down to 0.
  EXPECT_FLOAT_EQ(c.Evaluate(1.5f), 5.0f);

  engine::FieldContext ctx;
  std::string err;
  AnimationCurve read;
  // Reversed [time, value] pairs: 50 + 0.25 * 40 = 60.
  ASSERT_TRUE(engine::FieldTraits<AnimationCurve>::Read(nlohmann::json::parse("[[1, 90], [0, 50]]"), read, ctx, err));
  EXPECT_FLOAT_EQ(read.Evaluate(0.25f), 60.0f);
  // A key without a value is refused with a message.
  EXPECT_FALSE(engine::FieldTraits<AnimationCurve>::Read(nlohmann::json::parse("[[1]]"), read, ctx, err));
  EXPECT_FALSE(err.empty());
}

}  // namespace
}  // namespace tarmac
