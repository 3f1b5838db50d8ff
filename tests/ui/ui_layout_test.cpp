/*
 * Checks what layout yields on the CPU: root scaling, anchoring, draw order, sprite quads, clip
 * rectangles and hit tests on rotated widgets. A test sets up widgets, steps a frame so that
 * layout runs, and then reads widget positions or the quads of the draw list. Widget positions
 * have y pointing up, while quads and their clip rectangles are in pixels with y pointing down, so
 * the two need different sums for the same place.
 */
#include <gtest/gtest.h>

#include "platform/render/sprite_batch.h"
#include "platform/ui/ui_panel.h"
#include "ui_test_fixture.h"

namespace engine::uitest {
namespace {

class UILayoutTest : public UiTest {
 protected:
  // The quads of one frame's draw list, CPU only.
  const std::vector<SpriteQuad>& DrawList() {
    // The step lets layout pick up the fields changed since the last call. The result refers to
    // the one shared batch, which the next call refills, so a caller that needs older quads must
    // copy them.
    t.Step();
    ui->BuildDrawList(batch);
    return batch.Quads();
  }
  // Takes the extremes over the corners, so it also holds for turned quads, whose corners come in
  // another order.
  static Rect Bounds(const SpriteQuad& q) {
    Vec2 lo = q.corners[0], hi = q.corners[0];
    for (auto& c : q.corners) lo = glm::min(lo, c), hi = glm::max(hi, c);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  }
  SpriteBatch batch;
};

TEST_F(UILayoutTest, RootScalesReferenceUnitsToAnyScreen) {
  // FitHeight divides the height by 720 and FitWidth the width by 1280. FitInside takes the
  // smaller scale: for 1024 x 768 that is min(0.8, 1.07) = 0.8, which leaves 768 / 0.8 = 960 units
  // of height.
  struct Case {
    Vec2 screen;
    UIScaleMode mode;
    float ppu;
    Vec2 units;
  } cases[] = {
      {{1280, 720}, UIScaleMode::FitHeight, 1.0f, {1280, 720}},
      {{2560, 1440}, UIScaleMode::FitHeight, 2.0f, {1280, 720}},
      {{1600, 720}, UIScaleMode::FitHeight, 1.0f, {1600, 720}},  // a wider phone shows more
      {{1600, 720}, UIScaleMode::FitWidth, 1.25f, {1280, 576}},
      {{1024, 768}, UIScaleMode::FitInside, 0.8f, {1280, 960}},
  };
  auto* w = Widget("probe", {100, 50}, {10, 10});
  for (const Case& c : cases) {
    root->scaleMode = c.mode;
    ui->SetScreenSize(c.screen);
    t.Step();
    EXPECT_NEAR(root->pixelsPerUnit(), c.ppu, 1e-5);
    EXPECT_NEAR(root->sizeInUnits().x, c.units.x, 1e-2);
    EXPECT_NEAR(root->sizeInUnits().y, c.units.y, 1e-2);
    const Vec3 p = w->worldCenter();
    // The offset scales with the screen: at 2560 x 1440 the probe sits at (1280 + 200, 720 + 100).
    EXPECT_NEAR(p.x, c.screen.x / 2 + 100 * c.ppu, 1e-3);
    EXPECT_NEAR(p.y, c.screen.y / 2 + 50 * c.ppu, 1e-3);
  }
}

TEST_F(UILayoutTest, AnchorsKeepCornerWidgetsInTheirCornersAndStretchFills) {
  auto* pause = Widget("pause", {0, 0}, {80, 80});
  pause->anchored = true;
  pause->anchor = {1, 1};
  pause->anchorOffset = {-60, -60};
  auto* group = t.Create("group");  // a plain object between the root and the widget
  group->transform().SetParent(&rootObject->transform(), false);
  // This offset must not reach gas, whose anchor refers to the root's corner: it belongs at x =
  // 1600 - 100 = 1500, whatever its parent's position.
  group->transform().SetLocalPosition({200, 100, 0});
  auto* gas = Widget("gas", {0, 0}, {80, 160}, group);
  gas->anchored = true;
  gas->anchor = {1, 0};
  gas->anchorOffset = {-100, 120};
  auto* back = Widget("background", {0, 0}, {1, 1});
  back->stretch = UIStretch::Both;
  back->stretchInset = {10, 0};
  ui->SetScreenSize({1600, 720});  // 1600 x 720 units
  t.Step();
  EXPECT_EQ(pause->worldCenter(), Vec3(1600 - 60, 720 - 60, 0));
  EXPECT_EQ(gas->worldCenter(), Vec3(1600 - 100, 120, 0));
  // The inset is taken off at both sides: 1600 - 2 * 10 = 1580, while the zero inset keeps the
  // full height.
  EXPECT_EQ(back->width, 1580);
  EXPECT_EQ(back->height, 720);
}

TEST_F(UILayoutTest, DrawOrderFollowsPanelThenDepthThenHierarchyAndAlphaIsInherited) {
  auto* top = Widget<UIPanel>("dialog", {0, 0}, {200, 200});
  // The dialog is created before the hud, so only its panel depth can bring it to the end of the
  // draw list.
  top->depth = 10;
  top->SetAlpha(0.5f);
  auto* inDialog = Widget<UISprite>("text", {0, 0}, {50, 50}, top->gameObject());
  inDialog->spriteName = "white";
  inDialog->SetAlpha(0.5f);
  auto* hud = Widget<UISprite>("hud", {0, 0}, {50, 50});
  hud->spriteName = "white";
  hud->depth = 99;  // widget depth does not lift it above another panel's layer
  auto* child = Widget<UISprite>("child", {0, 0}, {20, 20}, hud->gameObject());
  child->spriteName = "white";
  const auto& quads = DrawList();
  ASSERT_EQ(quads.size(), 3u);
  EXPECT_EQ(ui->layout().items().back().widget.Get(), inDialog);
  // The alpha of the panel multiplies into its child: 0.5 * 0.5 = 0.25.
  EXPECT_NEAR(quads[2].color.w, 0.25f, 1e-6);
  EXPECT_EQ(Bounds(quads[0]).width, 50) << "hud first";
  EXPECT_EQ(Bounds(quads[1]).width, 20) << "its child above it";
}

TEST_F(UILayoutTest, SpritesFillBySlicesAndAmountsInScreenPixels) {
  auto* bar = Widget<UISprite>("bar", {0, 0}, {200, 20});
  bar->spriteName = "white";
  bar->type = UISpriteType::Filled;
  bar->fillAmount = 0.25f;
  auto q = DrawList();
  ASSERT_EQ(q.size(), 1u);
  // 200 units wide centred at x = 640: a quarter fill spans 540..590; y is down on screen.
  EXPECT_EQ(Bounds(q[0]).x, 540);
  EXPECT_EQ(Bounds(q[0]).width, 50);
  EXPECT_EQ(Bounds(q[0]).y, 350);

  bar->invertFill = true;
  // Inverted, the fill hangs on the right edge: 740 - 50 = 690.
  EXPECT_EQ(Bounds(DrawList()[0]).x, 690);
  bar->fillDirection = UIFillDirection::Vertical;
  bar->invertFill = false;
  EXPECT_EQ(Bounds(DrawList()[0]).height, 5);
  // The bar covers y 350..370 on screen, so its lowest 5 pixels start at 365.
  EXPECT_EQ(Bounds(DrawList()[0]).y, 365) << "grows from the bottom";

  bar->fillDirection = UIFillDirection::Radial360;
  bar->fillAmount = 0.3f;
  // 0.3 of a circle is 2.4 eighths, hence a third, partial quad.
  EXPECT_EQ(DrawList().size(), 3u) << "two whole eighths and part of a third";
  bar->fillAmount = 0.0f;
  EXPECT_TRUE(DrawList().empty());

  bar->type = UISpriteType::Sliced;
  bar->spriteName = "panel";
  bar->SetSize({300, 120});
  // The fill amount is still 0 here, yet a sliced sprite draws its nine parts in full.
  EXPECT_EQ(DrawList().size(), 9u);
}

TEST_F(UILayoutTest, ClippedContentCarriesThePanelsScissorInBatchPixels) {
  auto* window = Widget<UIPanel>("window", {0, 100}, {200, 100});
  window->clipping = true;
  auto* item = Widget<UISprite>("item", {0, 0}, {400, 50}, window->gameObject());
  item->spriteName = "white";
  auto q = DrawList();
  ASSERT_EQ(q.size(), 1u);
  // Dereferencing an empty optional is undefined, so the test stops here if there is no clip.
  ASSERT_TRUE(q[0].clip.has_value());
  EXPECT_EQ(*q[0].clip, (Rect{540, 360 - 100 - 50, 200, 100}));
}

TEST_F(UILayoutTest, RotatedWidgetsHitAndDrawRotated) {
  auto* wheel = Widget<UISprite>("wheel", {0, 0}, {200, 40});
  wheel->spriteName = "white";
  wheel->gameObject()->AddComponent<UIButton>();
  wheel->transform().SetLocalEulerAngles({0, 0, 90});
  t.Step();
  // Turned by 90 degrees, the wheel reaches 100 units up and only 20 sideways. Unturned, both hit
  // tests would give the opposite answer.
  EXPECT_EQ(ui->HitTest(Screen({0, 80})), wheel->gameObject());
  EXPECT_EQ(ui->HitTest(Screen({80, 0})), nullptr);
  const Rect b = Bounds(DrawList()[0]);
  EXPECT_NEAR(b.width, 40, 1e-3);
  EXPECT_NEAR(b.height, 200, 1e-3);
  EXPECT_EQ(UICamera::Main(t.engine()).WorldToScreenPoint(wheel->worldCenter()), Vec3(640, 360, 0));
}

TEST_F(UILayoutTest, AMissingSpriteDrawsNothingAndIsReportedOnce) {
  auto* s = Widget<UISprite>("s", {0, 0}, {10, 10});
  s->spriteName = "no_such_sprite";
  EXPECT_TRUE(DrawList().empty());
  DrawList();
  // Two frames looked for the sprite, but the message must not repeat with each frame.
  EXPECT_EQ(t.log.CountContaining("no sprite named 'no_such_sprite'"), 1);
}

}  // namespace
}  // namespace engine::uitest
