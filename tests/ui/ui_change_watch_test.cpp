// A window that draws only changed frames sees every change of a widget's looks (its
// fields are plain, so the UI compares what it would draw), and a tween keeps frames
// coming while it plays, its delay included.
#include <gtest/gtest.h>

#include "platform/ui/tween_color.h"
#include "platform/ui/ui_label.h"
#include "ui_test_fixture.h"

namespace engine::uitest {
namespace {

class UIChangeWatchTest : public UiTest {
 protected:
  UIChangeWatchTest() { t->SetSkipUnchangedFrames(true); }
  bool Draws() {
    t.Step();
    return t->drewLastFrame();
  }
};

TEST_F(UIChangeWatchTest, AnyChangeOfWhatAWidgetShowsDrawsTheFrame) {
  auto* sprite = Widget<UISprite>("s", {0, 0}, {50, 50});
  sprite->spriteName = "white";
  auto* label = Widget<UILabel>("l", {100, 0}, {200, 40});
  label->text = "120";
  t.Step(3);
  EXPECT_FALSE(Draws());

  sprite->color.w = 0.5f;
  EXPECT_TRUE(Draws()) << "a colour";
  EXPECT_FALSE(Draws());
  label->text = "121";
  EXPECT_TRUE(Draws()) << "a text";
  label->text = "121";
  EXPECT_FALSE(Draws()) << "the same text again";
  sprite->width = 60;
  EXPECT_TRUE(Draws()) << "a size";
  sprite->SetVisible(false);
  EXPECT_TRUE(Draws()) << "hidden";
  EXPECT_FALSE(Draws());
}

TEST_F(UIChangeWatchTest, ATweenKeepsFramesComingUntilItEnds) {
  auto* w = Widget<UISprite>("s", {0, 0}, {10, 10});
  w->spriteName = "white";
  auto* tw = w->gameObject()->AddComponent<TweenColor>();
  tw->from = Color(0, 0, 0, 1);
  tw->to = Color(1, 1, 1, 1);
  tw->delay = 0.2f;
  tw->duration = 0.2f;
  t.Step(3);
  EXPECT_TRUE(t->activity().busy()) << "waiting out its delay, nothing moves yet";
  t.StepSeconds(0.5);
  EXPECT_FALSE(tw->enabled());
  t.Step();
  EXPECT_FALSE(t->activity().busy());
  EXPECT_FALSE(Draws());
}

}  // namespace
}  // namespace engine::uitest
