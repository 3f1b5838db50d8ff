// The carousel and the two ping-pong scrollers on a scroll view built as the menus build
// theirs: a clipping panel with the scroll view, a grid with the centring component.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "menus/widgets/auto_scroll.h"
#include "menus/widgets/slideshow.h"
#include "platform/ui/ui_collider.h"
#include "platform/ui/ui_drag_scroll_view.h"
#include "platform/ui/ui_event_trigger.h"
#include "platform/ui/ui_panel.h"
#include "ui/ui_test_fixture.h"

namespace tarmac {
namespace {

using engine::GameObject;
using Mode = Slideshow::AnimationMode;

// Builds the widget tree and leaves the scroll view, grid and centring component in fields, so
// tests can drive the widgets and measure how far the content has moved.
class SlideshowTest : public engine::uitest::UiTest {
 protected:
  // A window of one cell onto `count` cells laid out along the scroll direction.
  GameObject* View(int count, bool horizontal = true) {
    // The view is returned inactive. The caller adds its widget, sets the fields and then
    // activates the view, so the widget starts with the values the test wants.
    GameObject* view = t.Create("View");
    view->SetActive(false);  // fields first, then creation, as the scene loader does
    view->transform().SetParent(&rootObject->transform(), false);
    auto* panel = view->AddComponent<engine::UIPanel>();
    // The window is as large as one grid cell, 200 by 100, so resting on the last of four cards in
    // a row means a shift of 3 x 200 = 600.
    panel->width = 200;
    panel->height = 100;
    panel->clipping = true;
    scroll = view->AddComponent<engine::UIScrollView>();
    scroll->movement = horizontal ? engine::UIScrollMovement::Horizontal : engine::UIScrollMovement::Vertical;
    GameObject* g = t.Create("Grid");
    g->transform().SetParent(&view->transform(), false);
    grid = g->AddComponent<engine::UIGrid>();
    grid->arrangement = horizontal ? engine::UIGridArrangement::Horizontal : engine::UIGridArrangement::Vertical;
    grid->cellWidth = 200;
    grid->cellHeight = 100;
    centre = g->AddComponent<engine::UICenterOnChild>();
    for (int i = 0; i < count; ++i) {
      auto* e = Widget<engine::UISprite>("Card" + std::to_string(i), {0, 0}, {180, 90}, g);
      e->spriteName = "white";
      e->gameObject()->AddComponent<engine::UIDragScrollView>();
      // Colliders start disabled so that a test can see the carousel enable them.
      e->gameObject()->AddComponent<engine::UICollider>()->SetEnabled(false);
    }
    return view;
  }
  Slideshow* Carousel(int count, float slideTime = 1.0f) {
    GameObject* view = View(count);
    show = view->AddComponent<Slideshow>();
    show->slideTime = slideTime;
    view->SetActive(true);
    return show;
  }
  // Which card the centring component was sent to, and when (seconds since the start).
  std::vector<std::pair<double, std::string>> RecordCentrings(double seconds) {
    std::vector<std::pair<double, std::string>> out;
    const double start = t->time().unscaledTime();
    // `&out` is the owner key under which the handler is removed below. The handler refers to
    // locals, so it must be gone before this function returns.
    centre->onCenter.Add([&](GameObject* e) { out.emplace_back(t->time().unscaledTime() - start, e->name()); },
                         &out);
    t.StepSeconds(seconds);
    centre->onCenter.RemoveOwner(&out);
    return out;
  }
  // The scroll view's own transform carries the shift: it goes negative as later cards come into
  // the window.
  float ContentX() const { return scroll->transform().localPosition().x; }
  float ContentY() const { return scroll->transform().localPosition().y; }

  engine::UIScrollView* scroll = nullptr;
  engine::UIGrid* grid = nullptr;
  engine::UICenterOnChild* centre = nullptr;
  Slideshow* show = nullptr;
};

TEST_F(SlideshowTest, TheCarouselSlidesTwoPeriodsAfterTheStartThenOneApartAndWraps) {
  Carousel(4);
  t.Step();  // the centring component's own first centring
  // The extra 0.05 s lets the slide due at 6 s fall inside the window and leaves the one at 7 s
  // out.
  const auto got = RecordCentrings(6.05);
  const std::vector<std::pair<double, std::string>> want = {
      {2, "Card1"}, {3, "Card2"}, {4, "Card3"}, {5, "Card0"}, {6, "Card1"}};
  // Fatal on a mismatch, because the loop below indexes `got` by the length of `want`.
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(got[i].first, want[i].first, 0.05) << i;
    EXPECT_EQ(got[i].second, want[i].second) << i;
  }
  for (auto& e : show->gridElements) EXPECT_TRUE(e->GetComponent<engine::UICollider>()->enabled());
  EXPECT_TRUE(show->isCarouselPlaying);
}

TEST_F(SlideshowTest, HoldingStopsTheCarouselAndItGoesOnFromTheCardTheFingerLeftCentred) {
  Carousel(4);
  // Just past the first slide, due at 2 s, so Card1 is showing and the next slide would come at 3
  // s.
  t.StepSeconds(2.1);
  ASSERT_EQ(show->shownElementIndex, 1);
  show->OnElementPress();
  EXPECT_FALSE(show->isCarouselPlaying);
  // Three seconds cover slides that would otherwise have come, so an empty record shows that
  // holding stops them.
  EXPECT_TRUE(RecordCentrings(3.0).empty()) << "held: no slides";
  // The finger dragged to the last card and let go: the view centres it.
  centre->CenterOn(&show->gridElements[3]->transform());
  // Release takes the shown index from the centred card, so the centring has to come first. From
  // index 3 of four cards the next slide wraps to Card0.
  show->OnElementRelease();
  EXPECT_FALSE(show->isPressingElement);
  EXPECT_EQ(show->shownElementIndex, 3);
  // Release starts the wait of two periods afresh, so this window holds the slide at 2 s and ends
  // before the one at 3 s.
  const auto got = RecordCentrings(2.05);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].second, "Card0") << "the next after the dragged-to card";
  EXPECT_NEAR(got[0].first, 2.0, 0.05);
}

TEST_F(SlideshowTest, ACarouselLeftAloneComesToRestAndATouchStartsItAgain) {
  // Set before the first frame is stepped. With slides due at 2, 3 and 4 s, a limit of 3.5 s lets
  // two through and stops the third.
  Carousel(4)->restAfterSeconds = 3.5f;
  t.Step();
  auto got = RecordCentrings(6.05);
  ASSERT_EQ(got.size(), 2u) << "slides at 2 and 3 s, none once 3.5 s have passed";
  EXPECT_EQ(got[1].second, "Card2");
  EXPECT_FALSE(show->isCarouselPlaying);
  show->OnElementPress();
  show->OnElementRelease();
  got = RecordCentrings(2.05);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].second, "Card3") << "on from the card it rested on";
}

TEST_F(SlideshowTest, ACarouselOverAnEmptyGridSkipsItsSlidesWithOneWarning) {
  Carousel(0);
  t.StepSeconds(5);
  EXPECT_EQ(show->shownElementIndex, 0);
  // Five seconds span several slide times, yet the warning appears once.
  EXPECT_EQ(t.log.CountContaining("the carousel's grid has no elements"), 1);
  // An element added later is picked up when the widget is refreshed.
  show->CreateEmptyElement();
  show->Refresh();
  // With a single element the wrap leads back to that element, and a centring is still sent.
  EXPECT_EQ(RecordCentrings(2.05).size(), 1u);
}

TEST_F(SlideshowTest, RemoveElementTakesTheNamedCardOnlyAndRestartsOverTheRest) {
  Carousel(3);
  t.StepSeconds(0.5);
  show->RemoveElement("NoSuchCard");
  // An unknown name leaves the list untouched.
  EXPECT_EQ(show->gridElements.size(), 3u);
  show->RemoveElement("Card1");
  ASSERT_EQ(show->gridElements.size(), 2u);
  EXPECT_EQ(show->gridElements[0]->name(), "Card0");
  EXPECT_EQ(show->gridElements[1]->name(), "Card2");
  EXPECT_EQ(t->Find("Card1"), nullptr);
  // A restart puts the slides at 2 and 3 s, both inside this window. Card2 follows Card0 directly
  // now that Card1 is gone.
  const auto got = RecordCentrings(3.05);
  ASSERT_EQ(got.size(), 2u) << "restarted: the first slide two periods later";
  EXPECT_EQ(got[0].second, "Card2");
  EXPECT_EQ(got[1].second, "Card0");
}

TEST_F(SlideshowTest, CreateEmptyElementNamesByCountAndWiresPressAndRelease) {
  Carousel(2);
  GameObject* e = show->CreateEmptyElement();
  ASSERT_NE(e, nullptr);
  // Two cards exist already, so the new one is numbered 3.
  EXPECT_EQ(e->name(), "Element 3");
  EXPECT_EQ(e->transform().parent(), &grid->transform());
  EXPECT_NE(e->GetComponent<engine::UIDragScrollView>(), nullptr);
  EXPECT_NE(e->GetComponent<engine::UICollider>(), nullptr);
  auto* trigger = e->GetComponent<engine::UIEventTrigger>();
  ASSERT_NE(trigger, nullptr);
  // Calls the trigger directly in place of a real touch, which checks that its events reach the
  // slideshow's press and release handlers.
  trigger->OnPress(true);
  EXPECT_TRUE(show->isPressingElement);
  EXPECT_FALSE(show->isCarouselPlaying);
  trigger->OnPress(false);
  EXPECT_TRUE(show->isCarouselPlaying);
}

TEST_F(SlideshowTest, AutoScrollModeTurnsAtBothEndsKeepsGoingWhilePausedAndHaltsWhileHeld) {
  GameObject* view = View(4);
  show = view->AddComponent<Slideshow>();
  show->animationMode = Mode::AutoScroll;
  show->scrollSpeed = 300;
  view->SetActive(true);
  EXPECT_FALSE(centre->enabled());
  EXPECT_EQ(scroll->dragEffect, engine::UIDragEffect::Momentum);
  EXPECT_EQ(show->direction, engine::Vec3(1, 0, 0));
  // With the time scale at zero, movement that used scaled time would stand still and the loop
  // below would count no turns.
  t->time().SetTimeScale(0);  // a paused game
  float minX = 0, maxX = 0;
  int turns = 0, lastSign = show->signDirection;
  for (int i = 0; i < 60 * 8; ++i) {
    t.Step();
    minX = std::min(minX, ContentX());
    maxX = std::max(maxX, ContentX());
    // A turn is a change of sign from the last one seen, however many frames lie between two
    // changes.
    if (show->signDirection != lastSign) ++turns, lastSign = show->signDirection;
  }
  EXPECT_GE(turns, 2) << "reversed at each end";
  // The far end lies 600 away, the four cells less the visible one, so this bound leaves 100 of
  // slack.
  EXPECT_LT(minX, -500) << "reached the far end of four cells";
  EXPECT_LT(maxX, 40) << "never far past the first";
  show->OnElementPress();
  const float held = ContentX();
  t.Step(30);
  // Thirty frames under a press may move the content by one unit at most; the same number after
  // release must move it by more than 50.
  EXPECT_NEAR(ContentX(), held, 1.0f);
  show->OnElementRelease();
  t.Step(30);
  EXPECT_GT(std::abs(ContentX() - held), 50.0f);

  show->SetAnimationMode(Mode::Carousel);
  // Switching the mode while running turns the centring component back on, which auto-scroll had
  // disabled.
  EXPECT_TRUE(centre->enabled());
  EXPECT_EQ(scroll->dragEffect, engine::UIDragEffect::Momentum) << "the drag effect is left as it was";
}

TEST_F(SlideshowTest, AutoScrollMovesTheSameDistancePerFrameAtAnyFrameRate) {
  GameObject* view = View(6, false);
  auto* auto_ = view->AddComponent<AutoScroll>();
  // The speed is in units per frame: ten frames at 2 give the 20 units expected below, whether a
  // frame lasts 1/60 or 1/15 s.
  auto_->scrollSpeed = 2;
  view->SetActive(true);
  t.Step();
  EXPECT_EQ(auto_->scrollDirection, engine::Vec3(0, -1, 0));
  // Down from the top edge is out of bounds at once: the view springs back and the
  // scroller turns; then it runs freely toward the far end.
  ASSERT_TRUE(t.StepUntil([&] { return auto_->scrollSpeed < 0 && !scroll->isSpringing(); }, 120));
  t.Step();
  const float y0 = ContentY();
  t.Step(10, 1.0 / 60);
  const float fast = ContentY() - y0;
  t.Step(10, 1.0 / 15);
  // Takes off the first ten frames' share, leaving the second ten. Both values keep their sign, so
  // the last comparison also demands the same direction.
  const float slow = ContentY() - y0 - fast;
  EXPECT_NEAR(std::abs(fast), 20.0f, 0.5f);
  EXPECT_NEAR(fast, slow, 0.5f);
  // Runs to an end, turns back.
  float speedSign = auto_->scrollSpeed;
  bool turned = false;
  // Six cells of 100 behind a window of 100 leave 500 units to travel, about 250 frames at 2 per
  // frame, so 600 frames are ample for reaching an end.
  for (int i = 0; i < 600 && !turned; ++i) {
    t.Step();
    // The scroller turns by changing the sign of its speed, so a differing sign means that it has
    // reversed.
    turned = (auto_->scrollSpeed > 0) != (speedSign > 0);
  }
  EXPECT_TRUE(turned);
}

}  // namespace
}  // namespace tarmac
