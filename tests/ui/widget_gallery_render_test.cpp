#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/scene_instantiator.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/render/renderer.h"
#include "platform/render/screenshot.h"
#include "platform/render/sdl_window.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_components.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_panel.h"
#include "platform/ui/ui_system.h"
#include "support/test_engine.h"

namespace engine {
namespace {

constexpr int W = 1280, H = 720;

// Renders the widget gallery through the real renderer's overlay offscreen and looks at
// the picture. Skips (with the reason) where no GL context can be made.
class WidgetGalleryRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WindowOptions o;
    o.width = W;
    o.height = H;
    o.hidden = true;
    o.vsync = false;
    if (!window.Open(o)) GTEST_SKIP() << "no GL context here (set SDL_VIDEODRIVER=offscreen with Mesa's EGL)";
    window.InstallRenderer(t.engine());
    Input::Of(t.engine());
    ui = &UISystem::Of(t.engine());
    RegisterUiComponents(t->registry());
    gallery = SceneInstantiator::InstantiateNow(t.engine(), "scenes/dev/widget_gallery.json", t->world().activeScene(),
                                                nullptr);
    ASSERT_NE(gallery, nullptr);
    ASSERT_EQ(t.log.Count(LogLevel::Error), 0) << t.log.Entries(LogLevel::Error)[0].message;
  }

  GameObject* Find(const std::string& path) {
    Transform* tr = gallery->transform().Find(path);
    return tr ? tr->gameObject() : nullptr;
  }
  UIWidget* WidgetAt(const std::string& path) {
    GameObject* go = Find(path);
    return go ? go->GetComponent<UIWidget>() : nullptr;
  }
  // The picture's colour at a point of a widget, given as a fraction of its rectangle
  // (0, 0 bottom-left).
  Color At(const std::string& path, Vec2 f = {0.5f, 0.5f}) {
    UIWidget* w = WidgetAt(path);
    EXPECT_NE(w, nullptr) << path;
    if (!w) return Color(0);
    Rect r = w->screenRect();
    return PixelAt({r.x + r.width * f.x, r.y + r.height * f.y});
  }
  Color PixelAt(Vec2 bottomLeft) { return shot.PixelAt(int(bottomLeft.x), H - 1 - int(bottomLeft.y)); }
  // Share of the widget's pixels that are brighter than `level`.
  float BrightShare(const std::string& path, float level) {
    Rect r = WidgetAt(path)->screenRect();
    int bright = 0, all = 0;
    for (int y = int(r.y); y < int(r.yMax()); ++y)
      for (int x = int(r.x); x < int(r.xMax()); ++x, ++all)
        if (glm::length(Vec3(PixelAt({float(x), float(y)}))) / std::sqrt(3.0f) > level) ++bright;
    return all ? float(bright) / all : 0.0f;
  }
  // Half a second of frames (tweens move, labels lay out), then the picture, also
  // written to TARMAC_SCREENSHOT_DIR (default: the working directory) for a look.
  void Render(const std::string& file) {
    t.Step(5, 0.1);
    shot = Screenshot::ReadBackBuffer(W, H);
    const char* dir = std::getenv("TARMAC_SCREENSHOT_DIR");
    Screenshot::WritePng(shot, std::string(dir ? dir : ".") + "/" + file);
  }

  // The window goes last: the engine's renderer needs its GL context until it is gone.
  SdlWindow window;
  testing::TestEngine t;
  UISystem* ui = nullptr;
  GameObject* gallery = nullptr;
  Image shot;
};

TEST_F(WidgetGalleryRenderTest, EveryWidgetIsDrawnWhereTheSceneSaysWithTextAndFlags) {
  Find("pnButtons/btHover")->GetComponent<UIButton>()->SetState(UIButtonState::Hover, true);
  Find("pnButtons/btPressed")->GetComponent<UIButton>()->SetState(UIButtonState::Pressed, true);
  Render("widget_gallery.png");
  ASSERT_FALSE(shot.Empty());

  // Placement: the Spanish flag is at pnLanguages (420, -45) + (-15, 5) from the centre.
  EXPECT_EQ(WidgetAt("pnLanguages/spSpanish")->worldCenter(), Vec3(640 + 405, 360 - 40, 0));
  const Color yellow = PixelAt({640 + 405, 360 - 40});
  EXPECT_GT(yellow.x, 0.8f);
  EXPECT_GT(yellow.y, 0.6f);
  EXPECT_LT(yellow.z, 0.2f);
  const Color red = At("pnLanguages/spSpanish", {0.5f, 0.9f});
  EXPECT_GT(red.x, 0.5f);
  EXPECT_LT(red.y, 0.2f);
  // Portugal: green at the hoist, red at the fly; the English flag's field is blue.
  EXPECT_GT(At("pnLanguages/spPortuguese", {0.15f, 0.8f}).y, 0.3f);
  EXPECT_GT(At("pnLanguages/spPortuguese", {0.85f, 0.8f}).x, 0.7f);
  const Color field = At("pnLanguages/spEnglish", {0.3f, 0.93f});  // clear of the crosses
  EXPECT_GT(field.z, 0.25f);
  EXPECT_LT(field.x, 0.15f);

  // Buttons show their states: blue, lighter blue when hovered, darker when pressed, dim disabled.
  const Vec2 beside{0.12f, 0.5f};  // left of the label
  const Color normal = At("pnButtons/btNormal", beside), hover = At("pnButtons/btHover", beside);
  const Color pressed = At("pnButtons/btPressed", beside), disabled = At("pnButtons/btDisabled", beside);
  EXPECT_GT(normal.z, normal.x + 0.3f);
  EXPECT_GT(hover.z, normal.z + 0.05f);
  EXPECT_LT(pressed.z, normal.z - 0.15f);
  EXPECT_LT(disabled.z, normal.z - 0.2f);

  // Text is there: the title has bright glyph pixels but is no solid block.
  const float title = BrightShare("lbTitle", 0.7f);
  EXPECT_GT(title, 0.08f);
  EXPECT_LT(title, 0.6f);
  EXPECT_GT(BrightShare("pnButtons/btNormal/lbText", 0.8f), 0.05f);

  // Fills: the radial one covers two o'clock but not ten o'clock; the bar stops at 70 %.
  const Color twoOClock = At("pnFills/spRadialFill", {0.75f, 0.65f});
  const Color tenOClock = At("pnFills/spRadialFill", {0.25f, 0.65f});
  EXPECT_GT(twoOClock.x, 0.8f);
  EXPECT_LT(tenOClock.x, 0.5f);
  EXPECT_GT(At("pnFills/spBarFill", {0.6f, 0.5f}).x, 0.8f);
  EXPECT_LT(At("pnFills/spBarFill", {0.8f, 0.5f}).x, 0.5f);

  // The scroll view clips its cards to its window: right of it is the card background.
  // (The centring moved the content, so the window is the clip rect, not the panel's own.)
  Rect clip = Find("pnScroll/svPromos")->GetComponent<UIPanel>()->screenClipRect();
  const Color outside = PixelAt({clip.xMax() + 6, clip.y + clip.height * 0.5f});
  EXPECT_NEAR(outside.x, 0x26 / 255.0f, 0.03f);
  EXPECT_NEAR(outside.z, 0x41 / 255.0f, 0.03f);
  EXPECT_GT(glm::length(Vec3(PixelAt({clip.xMax() - 6, clip.y + clip.height * 0.5f})) - Vec3(outside)), 0.1f)
      << "inside the window a promo card shows";
}

TEST_F(WidgetGalleryRenderTest, ALanguageSwitchChangesTheTextOnScreen) {
  Render("widget_gallery_english.png");
  auto* caption = Find("pnLanguages/lbLanguage")->GetComponent<UILabel>();
  EXPECT_EQ(caption->GetText(), "English");
  const float before = caption->width;
  ui->SetLanguage("Portuguese");
  Render("widget_gallery_portuguese.png");
  EXPECT_EQ(caption->GetText(), "Português");
  EXPECT_NE(caption->width, before);
  EXPECT_GT(BrightShare("pnLanguages/lbLanguage", 0.5f), 0.05f);
}

}  // namespace
}  // namespace engine
