/*
 * Feeds injected touches and mouse moves to the UI camera and checks which objects are hit and
 * which events they get, in order. A test places its widgets and steps once, then follows an
 * injected input with a step before reading the result. Events from the probes collect in one
 * shared list. TakeEvents is called between phases so that each expectation covers only what
 * happened since the last one.
 */
#include <gtest/gtest.h>

#include "platform/ui/ui_collider.h"
#include "platform/ui/ui_panel.h"
#include "ui_test_fixture.h"

namespace engine::uitest {
namespace {

using Events = std::vector<std::string>;

class UICameraTest : public UiTest {};

TEST_F(UICameraTest, TwoFingersPressClickAndDragTheirOwnButtons) {
  Button("gas", {-300, 0});
  Button("steer", {300, 0});
  t.Step();
  Touch(0, {-300, 0}, TouchPhase::Began);
  Touch(1, {300, 0}, TouchPhase::Began);
  t.Step();
  EXPECT_EQ(TakeEvents(), (Events{"gas:Press", "steer:Press"}));
  ASSERT_EQ(ui->camera().touches().size(), 2u);
  // Each finger keeps its own pressed object, so the two can be told apart by id while both are
  // down.
  EXPECT_EQ(ui->camera().FindTouch(0)->pressed->name(), "gas");
  EXPECT_EQ(ui->camera().FindTouch(1)->pressed->name(), "steer");

  // The second finger drags inside its button while the first one holds.
  Touch(1, {320, 0}, TouchPhase::Moved);
  t.Step();
  // The first finger did not move, so it adds nothing to the list while it holds.
  EXPECT_EQ(TakeEvents(), (Events{"steer:DragStart", "steer:Drag"}));
  EXPECT_EQ(ui->camera().FindTouch(1)->dragged->name(), "steer");
  EXPECT_EQ(ui->camera().lastTouchPosition(), Screen({320, 0}));

  Touch(0, {-300, 0}, TouchPhase::Ended);
  t.Step();
  EXPECT_EQ(TakeEvents(), (Events{"gas:Release", "gas:Click"}));
  // A lifted finger is dropped from the list in the same step, and the other one goes on
  // undisturbed.
  ASSERT_EQ(ui->camera().touches().size(), 1u);

  Touch(1, {320, 0}, TouchPhase::Ended);
  t.Step();
  EXPECT_EQ(TakeEvents(), (Events{"steer:DragEnd", "steer:Release", "steer:Click"}));
  EXPECT_TRUE(ui->camera().touches().empty());
}

TEST_F(UICameraTest, ReleasingElsewhereOrAfterALongDragIsNoClick) {
  Button("a", {0, 0}, {400, 100});
  t.Step();
  Touch(0, {-150, 0}, TouchPhase::Began);
  t.Step();
  // The button is 400 wide, so x = 150 is still on it. The missing click therefore comes from the
  // distance alone, not from leaving the button.
  Touch(0, {150, 0}, TouchPhase::Moved);  // 300 px: a drag, not a tap
  t.Step();
  Touch(0, {150, 0}, TouchPhase::Ended);
  t.Step();
  EXPECT_EQ(TakeEvents(), (Events{"a:Press", "a:DragStart", "a:Drag", "a:DragEnd", "a:Release"}));

  Touch(0, {0, 0}, TouchPhase::Began);
  t.Step();
  // Ends at a new position without a Moved phase before it. The button reaches only 50 up from its
  // centre, so 300 is well outside.
  Touch(0, {0, 300}, TouchPhase::Ended);  // lifted off the button
  t.Step();
  Events e = TakeEvents();
  // Only the missing click and the closing release are fixed here; which drag events come between
  // them is left open.
  EXPECT_EQ(std::count(e.begin(), e.end(), "a:Click"), 0);
  EXPECT_EQ(e.back(), "a:Release");
}

TEST_F(UICameraTest, HitTestPicksTheTopmostTouchableDrawnWidget) {
  auto* low = Button("low", {0, 0});
  // Shifted by 10 only, so both buttons cover the origin and the depth has to decide.
  auto* high = Button("high", {10, 0});
  low->gameObject()->GetComponent<UIWidget>()->depth = 0;
  high->gameObject()->GetComponent<UIWidget>()->depth = 1;
  t.Step();
  const Vec2 overlap = Screen({0, 0});
  EXPECT_EQ(ui->HitTest(overlap)->name(), "high");

  struct Case {
    const char* what;
    std::function<void()> change;
    const char* expected;
  } cases[] = {
      {"depth wins over hierarchy", [&] { low->gameObject()->GetComponent<UIWidget>()->depth = 2; }, "low"},
      {"a hidden widget takes no touch", [&] { low->gameObject()->GetComponent<UIWidget>()->visible = false; }, "high"},
      {"a disabled collider takes no touch",
       [&] { high->gameObject()->GetComponent<UICollider>()->SetEnabled(false); }, nullptr},
  };
  // The changes add up from case to case. In the last one low is still hidden, so disabling the
  // collider of high leaves nothing to hit.
  for (auto& c : cases) {
    c.change();
    // The hit test is made after a step, so that the change has gone through a frame.
    t.Step();
    GameObject* hit = ui->HitTest(overlap);
    // The fallback to an empty name makes a missed hit fail the check instead of crashing the
    // test.
    if (c.expected) EXPECT_EQ(hit ? hit->name() : "", c.expected) << c.what;
    else EXPECT_EQ(hit, nullptr) << c.what;
  }
}

TEST_F(UICameraTest, ClippingPanelHidesTouchesOutsideItsWindow) {
  auto* panel = Widget<UIPanel>("window", {0, 0}, {200, 100});
  // The window spans -100 to 100 across, so the button at 300 is a child of the panel but lies
  // wholly outside what it shows.
  panel->clipping = true;
  Button("inside", {0, 0}, {80, 80}, panel->gameObject());
  Button("outside", {300, 0}, {80, 80}, panel->gameObject());
  t.Step();
  EXPECT_EQ(ui->HitTest(Screen({0, 0}))->name(), "inside");
  EXPECT_EQ(ui->HitTest(Screen({300, 0})), nullptr);
  // Moving the window over it makes it touchable.
  panel->clipOffset = {300, 0};
  // The window now spans 200 to 400 and takes in the button, which covers 260 to 340. The button
  // itself has not moved.
  t.Step();
  EXPECT_EQ(ui->HitTest(Screen({300, 0}))->name(), "outside");
}

TEST_F(UICameraTest, SlidingFromOneButtonToAnotherGivesDragOutThenDragOver) {
  Button("gas", {-100, 0});
  Button("brake", {100, 0});
  t.Step();
  Touch(0, {-100, 0}, TouchPhase::Began);
  t.Step();
  Touch(0, {100, 0}, TouchPhase::Moved);
  t.Step();
  // The object left is told before the one entered. The name in brackets is the object being
  // dragged, which stays gas, and so the Drag itself still goes to gas.
  EXPECT_EQ(TakeEvents(), (Events{"gas:Press", "gas:DragStart", "gas:DragOut(gas)", "brake:DragOver(gas)", "gas:Drag"}));
  const UITouch* touch = ui->camera().FindTouch(0);
  EXPECT_EQ(touch->pressed->name(), "gas") << "the press stays where the finger landed";
  EXPECT_EQ(touch->current->name(), "brake");

  Touch(0, {100, 0}, TouchPhase::Ended);
  t.Step();
  // The object under the finger gets a DragOut first, then the dragged one its end and release.
  // Neither is clicked, since the finger was pressed on one and lifted on the other.
  EXPECT_EQ(TakeEvents(), (Events{"brake:DragOut(gas)", "gas:DragEnd", "gas:Release"}));
}

// A receiver that takes the press over when a finger slides onto it, as the pedals do.
class TakeOver : public UIButton {
 public:
  // Moves the press within the touch itself: the old button is released first, then the touch
  // points here, then this button is pressed. Since the touch's pressed object is changed, the
  // later lift of the finger sends its release here and not to the old button.
  void OnDragOver(GameObject*) override {
    UITouch* t = UICamera::Main(engine()).currentTouch();
    // Nothing to take over without a touch or an object under it. When the press is already on the
    // current object, going on would release and press the same button again.
    if (!t || !t->current || t->current == t->pressed) return;
    GameObject* old = t->pressed.Get();
    // Resets the look at once, without a fade. The old object may be gone or may have no button,
    // and then this is skipped.
    if (auto* b = old ? old->GetComponent<UIButton>() : nullptr) b->SetState(UIButtonState::Normal, true);
    UICamera::SendPress(old, false);
    // Must come after the old object's release, which needs the earlier value, saved in old.
    t->pressed = t->current;
    SetState(UIButtonState::Pressed, true);
    UICamera::SendPress(gameObject(), true);
  }
  // Replaces the button's own handler with nothing, so sliding off does not change the state; the
  // button stays pressed until the release.
  void OnDragOut(GameObject*) override {}
};

TEST_F(UICameraTest, AReceiverCanTakeThePressOverAndGetsTheRelease) {
  auto* gas = Button("gas", {-100, 0});
  auto* brakeSprite = Widget<UISprite>("brake", {100, 0}, {100, 100});
  auto* brake = brakeSprite->gameObject()->AddComponent<TakeOver>();
  // No fade, so state changes show without waiting.
  brake->duration = 0;
  // Writes this object's events into the same list as the others, which makes the release below
  // visible.
  brakeSprite->gameObject()->AddComponent<Probe>()->out = &events;
  t.Step();
  Touch(0, {-100, 0}, TouchPhase::Began);
  t.Step();
  EXPECT_EQ(gas->state(), UIButtonState::Pressed);
  Touch(0, {100, 0}, TouchPhase::Moved);
  t.Step();
  EXPECT_EQ(gas->state(), UIButtonState::Normal);
  EXPECT_EQ(brake->state(), UIButtonState::Pressed);
  EXPECT_EQ(ui->camera().FindTouch(0)->pressed->name(), "brake");
  // Throws away the events so far. They include the release gas got at the takeover, which would
  // make the last check on gas fail.
  TakeEvents();
  Touch(0, {100, 0}, TouchPhase::Ended);
  t.Step();
  Events e = TakeEvents();
  EXPECT_NE(std::find(e.begin(), e.end(), "brake:Release"), e.end());
  EXPECT_EQ(std::find(e.begin(), e.end(), "gas:Release"), e.end()) << "gas was released at the takeover";
  EXPECT_EQ(brake->state(), UIButtonState::Normal);
}

TEST_F(UICameraTest, TrackedTouchesNameTheirButtonsSoTheyCanBeResetAtOnce) {
  auto* a = Button("a", {-100, 0});
  t.Step();
  auto* sprite = a->gameObject()->GetComponent<UIWidget>();
  const Color normal = sprite->color;
  Touch(0, {-100, 0}, TouchPhase::Began);
  t.Step();
  // Shows that the press really changed the colour; without this the comparison after the reset
  // could pass with nothing having happened.
  EXPECT_NE(sprite->color, normal);
  a->duration = 1.0f;  // a fade would take a second; the reset must not wait for it
  for (const UITouch& touch : ui->camera().touches())
    if (auto* b = touch.pressed ? touch.pressed->GetComponent<UIButton>() : nullptr) b->SetState(UIButtonState::Normal, true);
  // There is no step after the reset, so the colour must be back as soon as SetState returns.
  EXPECT_EQ(sprite->color, normal);
  EXPECT_EQ(a->state(), UIButtonState::Normal);
}

TEST_F(UICameraTest, MouseHoverAndAFingerThatInputDropsIsCancelled) {
  auto* b = Button("b", {0, 0});
  t.Step();
  Vec2 p = Screen({0, 0});
  input->InjectMouseMove(p.x, p.y);
  t.Step();
  EXPECT_EQ(TakeEvents(), (Events{"b:HoverIn"}));
  EXPECT_EQ(b->state(), UIButtonState::Hover);
  // A point in screen pixels near a corner, far from the button in the middle. It also keeps hover
  // events out of the finger part below.
  input->InjectMouseMove(10, 10);
  t.Step();
  EXPECT_EQ(TakeEvents(), (Events{"b:HoverOut"}));

  Touch(3, {0, 0}, TouchPhase::Began);
  t.Step();
  // The finger gets no Ended phase. The camera still has to close the press with a release, or the
  // button would stay held down.
  input->InjectFocusLost();
  t.Step();
  EXPECT_EQ(TakeEvents(), (Events{"b:Press", "b:Release"})) << "no click for a cancelled finger";
  EXPECT_TRUE(ui->camera().touches().empty());
}

TEST_F(UICameraTest, DisabledButtonShowsItAndIgnoresClicks) {
  auto* b = Button("b", {0, 0});
  int clicks = 0;
  b->onClick.Add([&] { ++clicks; });
  t.Step();
  auto* sprite = b->gameObject()->GetComponent<UIWidget>();
  b->SetInteractable(false);
  // The tint is the button's own colour multiplied by the disabled one, and it is there without a
  // step.
  EXPECT_EQ(sprite->color, b->defaultColor() * b->disabledColor);
  Touch(0, {0, 0}, TouchPhase::Began);
  t.Step();
  Touch(0, {0, 0}, TouchPhase::Ended);
  t.Step();
  EXPECT_EQ(clicks, 0);
  // Not even a press is recorded, so the touch is stopped at the hit test and not only at the
  // click.
  EXPECT_TRUE(TakeEvents().empty()) << "a disabled button's object takes no touches at all";
  b->SetInteractable(true);
  // Sent straight to the object, with no touch or step, to show that the button accepts clicks
  // again as soon as it is enabled.
  UICamera::SendClick(b->gameObject());
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace engine::uitest
