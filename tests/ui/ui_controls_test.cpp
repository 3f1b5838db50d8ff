/*
 * Drives toggles, a slider, buttons and a colour picker through injected touches and direct
 * setters, then compares their values, sprites and callback logs. After a touch is injected the
 * engine is stepped before results are read, whereas values set from code are checked at once.
 * Most callbacks append to a log local to the test, so the checks cover how often and in what
 * order changes are reported as well as the final state.
 */
#include <gtest/gtest.h>

#include "platform/ui/ui_color_picker.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_toggle.h"
#include "ui_test_fixture.h"

namespace engine::uitest {
namespace {

class UIControlsTest : public UiTest {
 protected:
  // The callback reads the value when it runs, so the log shows the state after the change. It
  // keeps the caller's log by pointer: the log must outlive the last change of the toggle.
  UIToggle* Toggle(const std::string& name, Vec2 pos, int group, std::vector<std::string>* log) {
    auto* w = Widget<UISprite>(name, pos, {60, 60});
    auto* tg = w->gameObject()->AddComponent<UIToggle>();
    tg->group = group;
    tg->onChange.Add([tg, log, name] { log->push_back(name + "=" + (tg->value() ? "on" : "off")); });
    return tg;
  }
  // Press and release go into separate frames, so one tap takes two steps and the release is
  // handled after the press.
  void Tap(Vec2 local) {
    Touch(0, local, TouchPhase::Began);
    t.Step();
    Touch(0, local, TouchPhase::Ended);
    t.Step();
  }
};

TEST_F(UIControlsTest, ToggleChangeCallbacksRunForClicksAndForCodeButNotForNoChange) {
  std::vector<std::string> log;
  auto* units = Toggle("units", {0, 0}, 0, &log);
  auto* check = Widget<UISprite>("check", {0, 0}, {40, 40}, units->gameObject());
  units->activeSprite = check;
  t.Step();
  Tap({0, 0});
  EXPECT_TRUE(units->value());
  EXPECT_EQ(check->alpha(), 1.0f);
  units->SetValue(false);
  units->SetValue(false);  // same value: nothing to report
  EXPECT_EQ(check->alpha(), 0.0f);
  units->Set(true, false);  // a silent set
  // Three changes took place, but the last was the silent one, so the log ends at off while the
  // value is on.
  EXPECT_EQ(log, (std::vector<std::string>{"units=on", "units=off"}));
  EXPECT_TRUE(units->value());
}

TEST_F(UIControlsTest, ToggleGroupKeepsOneOnAndReportsBothChanges) {
  std::vector<std::string> log;
  auto* a = Toggle("a", {-100, 0}, 7, &log);
  auto* b = Toggle("b", {100, 0}, 7, &log);
  t.Step();
  a->SetValue(true);
  Tap({100, 0});
  EXPECT_FALSE(a->value());
  EXPECT_TRUE(b->value());
  Tap({100, 0});  // the one that is on stays on
  EXPECT_TRUE(b->value());
  EXPECT_EQ(UIToggle::GetActiveToggle(t.engine(), 7), b);
  // The tap on b reports the toggle going off before the one coming on, and the second tap on b
  // adds nothing.
  EXPECT_EQ(log, (std::vector<std::string>{"a=on", "a=off", "b=on"}));
}

TEST_F(UIControlsTest, SliderFollowsTheFingerAndReportsValuesSetFromCode) {
  auto* track = Widget<UISprite>("volume", {0, 0}, {400, 40});
  auto* fill = Widget<UISprite>("fill", {0, 0}, {400, 40}, track->gameObject());
  fill->type = UISpriteType::Filled;
  auto* slider = track->gameObject()->AddComponent<UISlider>();
  slider->foreground = fill;
  std::vector<float> seen;
  slider->onChange.Add([&] { seen.push_back(slider->value()); });
  t.Step();
  Touch(0, {-100, 0}, TouchPhase::Began);  // a quarter along the 400-unit track
  t.Step();
  // The track is centred on x = 0 and spans -200..200, so a touch at -100 gives (-100 + 200) / 400
  // = 0.25.
  EXPECT_NEAR(slider->value(), 0.25f, 1e-4);
  Touch(0, {100, 0}, TouchPhase::Moved);
  t.Step();
  EXPECT_NEAR(slider->value(), 0.75f, 1e-4);
  EXPECT_NEAR(fill->fillAmount, 0.75f, 1e-4);
  Touch(0, {500, 0}, TouchPhase::Ended);  // past the end: clamped
  t.Step();
  slider->SetValue(0.3f);
  slider->SetValue(0.3f);
  slider->SetValue(-2.0f);
  // The five reports are 0.25, 0.75, 1, 0.3 and 0: the repeated 0.3 is no change, and -2 is
  // clamped to 0. The count is asserted because the lines below index the list.
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_NEAR(seen[2], 1.0f, 1e-4);
  EXPECT_NEAR(seen[3], 0.3f, 1e-4);
  EXPECT_EQ(seen[4], 0.0f);

  slider->numberOfSteps = 5;  // 0, 0.25, 0.5, 0.75, 1
  // Five steps lie 1 / (5 - 1) = 0.25 apart, and 0.6 is nearer to 0.5 than to 0.75.
  slider->SetValue(0.6f);
  EXPECT_NEAR(slider->value(), 0.5f, 1e-6);
}

TEST_F(UIControlsTest, ClickCallbacksCanBeReplacedAppendedAndChangedWhileRunning) {
  auto* ok = Button("ok", {0, 0});
  std::vector<std::string> log;
  ok->onClick.Add([&] { log.push_back("template"); });
  // Set replaces the whole list, so the template entry never reaches the log, while the Add below
  // appends to what Set left.
  ok->onClick.Set([&] { log.push_back("caller"); });
  // A callback that closes its dialog: it edits the list it runs from.
  ok->onClick.Add([&] {
    log.push_back("close");
    // This destroys the list's entries while one of them is still running. The second tap then
    // finds nothing to call, which is why two taps log each name once.
    ok->onClick.Clear();
  });
  t.Step();
  Tap({0, 0});
  Tap({0, 0});
  EXPECT_EQ(log, (std::vector<std::string>{"caller", "close"}));
  EXPECT_FALSE(ok->onClick.IsValid());
}

TEST_F(UIControlsTest, ButtonStatesFadeInRealTimeOrApplyAtOnce) {
  auto* b = Button("b", {0, 0});
  b->duration = 0.2f;
  auto* sprite = b->gameObject()->GetComponent<UIWidget>();
  t->time().SetTimeScale(0);  // the pause menu's buttons still animate
  b->SetState(UIButtonState::Pressed, false);
  t.Step(6, 1.0 / 60);  // half the fade
  const Color target = b->defaultColor() * b->pressed;
  // Six frames of 1/60 s make 0.1 s of a 0.2 s fade, so the colour is midway between the initial
  // 1.0 and the target.
  EXPECT_NEAR(sprite->color.x, (1.0f + target.x) / 2, 0.02f);
  // Thirteen frames in all come to about 0.217 s, just past the end of the fade.
  t.Step(7, 1.0 / 60);
  EXPECT_NEAR(sprite->color.x, target.x, 1e-5);
  b->SetState(UIButtonState::Hover, true);
  EXPECT_EQ(sprite->color, b->defaultColor() * b->hover);
}

TEST_F(UIControlsTest, ColorPickerKeepsASelectedColourExactlyAndPicksUnderTheFinger) {
  auto* palette = Widget<UISprite>("picker", {0, 0}, {256, 128});
  palette->spriteName = "color_picker";
  auto* marker = Widget<UISprite>("marker", {0, 0}, {20, 20}, palette->gameObject());
  auto* picker = palette->gameObject()->AddComponent<UIColorPicker>();
  picker->selectionWidget = marker;
  int changes = 0;
  picker->onChange.Add([&] { ++changes; });
  t.Step();

  const Color stored(0.8f, 0.1f, 0.15f, 1);
  picker->Select(stored);
  // Exact equality matters here: the picker must return the colour it was given, not the palette's
  // closest match to it.
  EXPECT_EQ(picker->value(), stored) << "a stored car colour survives the round trip";
  EXPECT_EQ(changes, 1);
  const Vec2 uv = picker->selectedPosition();
  // The marker is a child of the palette and is placed from its centre, so uv (0, 0) is at (-128,
  // -64) and uv (0.5, 0.5) at (0, 0).
  EXPECT_NEAR(marker->transform().localPosition().x, -128 + uv.x * 256, 1e-3);
  EXPECT_NEAR(marker->transform().localPosition().y, -64 + uv.y * 128, 1e-3);
  // Off the palette's surface the marker goes to the closest colour it has.
  const Color near = UIColorPicker::Sample(uv);
  EXPECT_LT(glm::length(Vec3(near) - Vec3(stored)), 0.15f);
  for (Vec2 p : {Vec2(0.3f, 0.7f), Vec2(0.8f, 0.2f), Vec2(0.05f, 0.5f)}) {
    // FindPosition must undo Sample for colours that are on the palette.
    Vec2 found = UIColorPicker::FindPosition(UIColorPicker::Sample(p));
    EXPECT_NEAR(found.x, p.x, 1e-3);
    EXPECT_NEAR(found.y, p.y, 1e-3);
  }

  // Pure hues sit on the middle line; white on top, black at the bottom.
  EXPECT_EQ(UIColorPicker::Sample({0.0f, 0.5f}), Color(1, 0, 0, 1));
  EXPECT_EQ(UIColorPicker::Sample({0.5f, 1.0f}), Color(1, 1, 1, 1));
  EXPECT_EQ(UIColorPicker::Sample({0.5f, 0.0f}), Color(0, 0, 0, 1));

  Touch(0, {-128 + 256.0f / 3, 0}, TouchPhase::Began);  // a third along: green
  t.Step();
  EXPECT_EQ(changes, 2);
  EXPECT_NEAR(picker->value().y, 1.0f, 0.02f);
  EXPECT_LT(picker->value().x, 0.05f);
}

}  // namespace
}  // namespace engine::uitest
