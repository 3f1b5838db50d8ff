/*
 * Drives colour and rotation tweens with fixed 0.05 s steps and checks their values part-way and
 * at the end. Twenty steps make one second, so the expected numbers follow from counting steps.
 * The tests also cover what a tween does besides moving: reporting its end, ignoring a paused
 * game, replacing an older tween, and waiting out a delay.
 */
#include <gtest/gtest.h>

#include "platform/ui/tween_color.h"
#include "platform/ui/tween_rotation.h"
#include "ui_test_fixture.h"

namespace engine::uitest {
namespace {

class TweenTest : public UiTest {
 protected:
  static constexpr double STEP = 0.05;  // exact in binary-ish terms for the checks below
};

TEST_F(TweenTest, ColorTweenReachesItsTargetOnTimeFinishesOnceAndPlaysBack) {
  auto* w = Widget<UISprite>("s", {0, 0}, {10, 10});
  auto* tw = w->gameObject()->AddComponent<TweenColor>();
  tw->from = Color(0, 0, 0, 1);
  tw->to = Color(1, 1, 1, 1);
  tw->duration = 1.0f;
  int finished = 0;
  tw->onFinished.Add([&] { ++finished; });
  t.Step(1, STEP);  // Start samples the beginning; the first Update already moves
  t.Step(9, STEP);
  // Ten steps of 0.05 s are half of the one-second duration.
  EXPECT_NEAR(w->color.x, 0.5f, 1e-3);
  EXPECT_EQ(finished, 0);
  t.Step(10, STEP);
  EXPECT_NEAR(w->color.x, 1.0f, 1e-6);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(tw->enabled()) << "a Once tween stops at its end";
  t.Step(10, STEP);
  EXPECT_EQ(finished, 1);

  // Starts again from the far end although the tween had disabled itself. Five steps back give 1 -
  // 0.25 = 0.75, and fifteen more reach 0, where the end is reported a second time.
  tw->PlayReverse();
  t.Step(5, STEP);
  EXPECT_NEAR(w->color.x, 0.75f, 1e-3);
  t.Step(15, STEP);
  EXPECT_NEAR(w->color.x, 0.0f, 1e-6);
  EXPECT_EQ(finished, 2);
}

TEST_F(TweenTest, RealTimeTweensRunWhileTheGameIsPausedGameTimeOnesWait) {
  auto* a = Widget<UISprite>("a", {0, 0}, {10, 10});
  auto* b = Widget<UISprite>("b", {0, 0}, {10, 10});
  // Begin takes the widget's present colour as the start, here white, so half a second toward
  // black shows 0.5.
  auto* real = TweenColor::Begin(a->gameObject(), 1.0f, Color(0, 0, 0, 1));
  auto* game = TweenColor::Begin(b->gameObject(), 1.0f, Color(0, 0, 0, 1));
  // Ignoring the time scale is what a tween from Begin does by itself; this one is switched to
  // game time before its first step.
  game->ignoreTimeScale = false;
  t->time().SetTimeScale(0);
  t.Step(10, STEP);
  EXPECT_NEAR(a->color.x, 0.5f, 1e-3);
  EXPECT_EQ(b->color.x, 1.0f);
  EXPECT_NEAR(real->tweenFactor(), 0.5f, 1e-3);
  EXPECT_EQ(game->tweenFactor(), 0.0f);
}

TEST_F(TweenTest, BeginReplacesARunningColourTweenFromTheColourShownNow) {
  auto* s = Widget<UISprite>("s", {0, 0}, {10, 10});
  TweenColor::Begin(s->gameObject(), 1.0f, Color(0, 0, 0, 1));
  t.Step(5, STEP);  // a quarter of the way: 0.75
  auto* again = TweenColor::Begin(s->gameObject(), 0.5f, Color(1, 0, 0, 1));
  // The second Begin must leave a single tween on the object, or two would write the same colour.
  EXPECT_EQ(s->gameObject()->GetComponents<TweenColor>().size(), 1u);
  EXPECT_NEAR(again->from.y, 0.75f, 1e-3);
  t.Step(10, STEP);
  EXPECT_EQ(s->color, Color(1, 0, 0, 1));
  // Checked without a step, so the colour has to be set inside Begin.
  TweenColor::Begin(s->gameObject(), 0.0f, Color(0, 1, 0, 1));
  EXPECT_EQ(s->color, Color(0, 1, 0, 1)) << "no duration: at once";
}

TEST_F(TweenTest, RotationTweenWithDelayAndPingPong) {
  GameObject* door = t.Create("door");  // any object, not only widgets
  auto* tr = door->AddComponent<TweenRotation>();
  tr->from = Vec3(0);
  tr->to = Vec3(0, 90, 0);
  tr->duration = 1.0f;
  tr->delay = 0.5f;
  tr->style = UITweenStyle::PingPong;
  t.Step(10, STEP);  // still waiting
  EXPECT_NEAR(tr->tweenFactor(), 0.0f, 1e-6);
  // The delay used up the first ten steps, so these ten are the first half of the turn: 45 of 90
  // degrees.
  t.Step(10, STEP);
  EXPECT_NEAR(door->transform().localEulerAngles().y, 45, 0.1);
  t.Step(20, STEP);  // to the end and half-way back
  // One second more runs from 0.5 to 1 and back to 0.5. The angle is the same as before, so only
  // the direction below shows that the tween turned round.
  EXPECT_NEAR(door->transform().localEulerAngles().y, 45, 0.1);
  EXPECT_FALSE(tr->playingForward());
}

}  // namespace
}  // namespace engine::uitest
