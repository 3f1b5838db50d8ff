/*
 * Tests a clipped scroll window over a row of grid cells, using direct moves, scripted drags and
 * elapsed time. Scrolling changes the local position of the view's own object, and the panel's
 * clip offset moves the opposite way so that the window stays put on screen. With 800 units of
 * content in a 400-unit window, the resting range of that position is 0 at the left end to -400 at
 * the right end, and the expected numbers follow from it.
 */
#include <gtest/gtest.h>

#include "platform/ui/ui_center_on_child.h"
#include "platform/ui/ui_drag_scroll_view.h"
#include "platform/ui/ui_grid.h"
#include "platform/ui/ui_panel.h"
#include "platform/ui/ui_scroll_view.h"
#include "ui_test_fixture.h"

namespace engine::uitest {
namespace {

// A 400 x 100 window centred on the screen over a row of eight 100-unit cells that
// starts at its left edge: the content spans -200..600 in the window's units.
class UIScrollViewTest : public UiTest {
 protected:
  void SetUp() override {
    panel = Widget<UIPanel>("window", {0, 0}, {400, 100});
    panel->clipping = true;
    view = panel->gameObject()->AddComponent<UIScrollView>();
    GameObject* gridObject = t.Create("grid");
    gridObject->transform().SetParent(&panel->transform(), false);
    // Cells are placed by their centres, so the first one goes half a cell in from the window's
    // left edge: -200 + 50.
    gridObject->transform().SetLocalPosition({-150, 0, 0});
    grid = gridObject->AddComponent<UIGrid>();
    grid->cellWidth = 100;
    for (int i = 0; i < 8; ++i) {
      auto* item = Widget<UISprite>("item" + std::to_string(i), {0, 0}, {100, 80}, gridObject);
      item->gameObject()->AddComponent<UIDragScrollView>();
      item->gameObject()->AddComponent<Probe>()->out = &events;
    }
    // The items are all created at the same spot. This frame gives the grid its chance to spread
    // them out before a test reads positions or bounds.
    t.Step();
  }
  // Bounds are in the view's own units, which move with the content. Adding the view's position
  // makes this value comparable with ClipLeft.
  float ContentLeft() { return view->bounds().x + view->transform().localPosition().x; }
  float ClipLeft() { return panel->localClipRect().x + view->transform().localPosition().x; }
  // The steps are offsets from the previous point, one per frame, and the finger lifts where the
  // last one ended.
  void Drag(Vec2 from, std::vector<Vec2> steps) {
    Touch(0, from, TouchPhase::Began);
    t.Step();
    for (Vec2 s : steps) {
      from += s;
      Touch(0, from, TouchPhase::Moved);
      t.Step();
    }
    Touch(0, from, TouchPhase::Ended);
    t.Step();
  }

  UIPanel* panel = nullptr;
  UIScrollView* view = nullptr;
  UIGrid* grid = nullptr;
};

TEST_F(UIScrollViewTest, GridPutsChildrenInCellsAndBoundsCoverThem) {
  EXPECT_EQ(grid->GetChildList().size(), 8u);
  EXPECT_EQ(grid->transform().GetChild(3)->localPosition(), Vec3(300, 0, 0));
  Rect b = view->bounds();
  EXPECT_NEAR(b.x, -200, 1e-3);
  EXPECT_NEAR(b.width, 800, 1e-3);
  grid->maxPerLine = 4;
  grid->Reposition();
  // With four cells to a line, index 5 is column 1 of the second line, one default cell height of
  // 200 further down.
  EXPECT_EQ(grid->transform().GetChild(5)->localPosition(), Vec3(100, -200, 0));
}

TEST_F(UIScrollViewTest, RestrictWithinBoundsReportsWhetherItPulledTheContentBack) {
  EXPECT_FALSE(view->RestrictWithinBounds(true));
  view->MoveRelative({-500, 0});  // the content's right end now shows 100 units short
  EXPECT_TRUE(view->RestrictWithinBounds(true));
  // At -400 the content's right end is at 600 - 400 = 200, exactly the window's right edge.
  EXPECT_NEAR(view->transform().localPosition().x, -400, 1e-3);
  EXPECT_FALSE(view->RestrictWithinBounds(true));
  EXPECT_NEAR(panel->clipOffset.x, 400, 1e-3) << "the window stays where it is on screen";

  view->MoveRelative({450, 0});  // now 50 units of empty space at the left
  // Without the instant flag the call only starts a spring. It still reports true at once,
  // although the content has yet to move back.
  EXPECT_TRUE(view->RestrictWithinBounds(false));
  EXPECT_TRUE(view->isSpringing());
  t.StepSeconds(1.5);
  EXPECT_FALSE(view->isSpringing());
  EXPECT_NEAR(view->transform().localPosition().x, 0, 0.2);
  EXPECT_FALSE(view->RestrictWithinBounds(false));
}

TEST_F(UIScrollViewTest, AutoScrollerReversesAtEachEndOnThePulledBackReport) {
  view->dragEffect = UIDragEffect::Momentum;
  float dir = -1;
  int flips = 0;
  float lo = 1e9f, hi = -1e9f;
  for (int frame = 0; frame < 600; ++frame) {
    // The step after a report leads back inside, so the next call must report false. If it kept
    // reporting while the content returned, the direction would flip each frame and the scroller
    // would stick at the end.
    if (view->RestrictWithinBounds(false, view->canMoveHorizontally(), view->canMoveVertically())) dir = -dir, ++flips;
    view->MoveRelative({dir * 5.0f, 0});
    t.Step();
    lo = std::min(lo, view->transform().localPosition().x);
    hi = std::max(hi, view->transform().localPosition().x);
  }
  // At 5 units a frame one crossing of 400 takes about 80 frames, so 600 frames leave ample room
  // for four reversals.
  EXPECT_GE(flips, 4);
  EXPECT_LT(lo, -390);  // scrolls the 400 spare units, overshooting by a step or so
  EXPECT_GT(lo, -420);
  EXPECT_LT(hi, 20);
}

TEST_F(UIScrollViewTest, DraggingAnItemScrollsTheContentAndIsNoClick) {
  // With no drag effect nothing moves after the release, so the position can be compared with the
  // finger's path: 4 + 60 + 86 = 150.
  view->dragEffect = UIDragEffect::None;
  Drag({0, 0}, {{-4, 0}, {-60, 0}, {-86, 0}});
  EXPECT_NEAR(view->transform().localPosition().x, -150, 1e-3) << "every pixel the finger moved, threshold included";
  EXPECT_EQ(std::count(events.begin(), events.end(), "item1:Click"), 0);
  // The content's left edge is now at -200 - 150 = -350, while the clip's left edge must still be
  // at -200.
  EXPECT_NEAR(ContentLeft() - ClipLeft(), -150, 1e-3);
}

TEST_F(UIScrollViewTest, MomentumGlidesOnAfterAFlickAndStopsAtTheBounds) {
  view->dragEffect = UIDragEffect::Momentum;
  Drag({0, 0}, {{-20, 0}, {-20, 0}, {-20, 0}});
  // Taken right after the release, so movement beyond this value is glide and not drag.
  const float released = view->transform().localPosition().x;
  t.StepSeconds(0.3);
  EXPECT_LT(view->transform().localPosition().x, released - 10) << "kept moving after the finger lifted";
  t.StepSeconds(3);
  const float rest = view->transform().localPosition().x;
  t.StepSeconds(0.5);
  EXPECT_NEAR(view->transform().localPosition().x, rest, 0.01) << "and came to rest";
  EXPECT_GE(rest, -400 - 1e-3);

  // A hard stop at the far end: a long flick ends exactly at the bound.
  Drag({0, 0}, {{-150, 0}, {-150, 0}, {-150, 0}});
  t.StepSeconds(3);
  // The flick alone covers 450 units, more than the 400 available, so the bound is what stops it.
  EXPECT_NEAR(view->transform().localPosition().x, -400, 1e-3);
}

TEST_F(UIScrollViewTest, SpringEffectStretchesPastTheEdgeAndSpringsBack) {
  view->dragEffect = UIDragEffect::MomentumAndSpring;
  Touch(0, {0, 0}, TouchPhase::Began);
  t.Step();
  Vec2 p(0, 0);
  for (int i = 0; i < 5; ++i) {
    p.x += 40;
    Touch(0, p, TouchPhase::Moved);
    t.Step();
  }
  const float stretched = view->transform().localPosition().x;
  // The finger travelled 5 * 40 = 200 units to the right from the left end, where there is no
  // content left to reveal.
  EXPECT_GT(stretched, 40);
  EXPECT_LT(stretched, 200) << "past the edge the content follows at half speed";
  Touch(0, p, TouchPhase::Ended);
  t.Step();
  t.StepSeconds(1.5);
  EXPECT_NEAR(view->transform().localPosition().x, 0, 0.2);
}

TEST_F(UIScrollViewTest, CenterOnChildCentresTheAskedOrNearestChildAndReportsIt) {
  auto* centre = grid->gameObject()->AddComponent<UICenterOnChild>();
  std::vector<std::string> centred;
  centre->onCenter.Add([&](GameObject* go) { centred.push_back(go->name()); });
  t.Step();
  // Drops whatever the new component reported in its first frame, so that only the explicit
  // request below is counted.
  centred.clear();

  centre->CenterOn(grid->transform().GetChild(3));
  EXPECT_EQ(centred, (std::vector<std::string>{"item3"})) << "reported when the centring starts";
  t.StepSeconds(2);
  EXPECT_NEAR(grid->transform().GetChild(3)->position().x, 640, 0.5);

  // A drag that ends between cells settles on the nearest one.
  view->dragEffect = UIDragEffect::None;
  Drag({0, 0}, {{-30, 0}, {-40, 0}});
  t.StepSeconds(2);
  // The view went from -150 to -220, which puts item3 at -70 and item4 at +30 from the window's
  // centre, so item4 is nearer.
  EXPECT_EQ(centred.back(), "item4");
  EXPECT_EQ(centre->centeredObject()->name(), "item4");
  EXPECT_NEAR(grid->transform().GetChild(4)->position().x, 640, 0.5);
}

}  // namespace
}  // namespace engine::uitest
