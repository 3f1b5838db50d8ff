// UI layout and draw-list build of a 200-widget screen (a busy HUD with dialogs): the
// CPU work the UI adds to every frame. Target: at most 0.5 ms per frame.
//
//   ./bench/ui/bench_ui
//
// Layout walks the roots, applies anchors, alpha, clipping and ordering; the draw list
// is the sprite batch's quads (9-slices, fills, glyphs), sorted, without GL.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/render/sprite_batch.h"
#include "platform/ui/atlas_builder.h"
#include "platform/ui/atlas_promo_art.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_panel.h"
#include "platform/ui/ui_root.h"
#include "platform/ui/ui_sprite.h"
#include "platform/ui/ui_system.h"

using namespace engine;

namespace {

constexpr int WIDGETS = 200;

struct Screen {
  Engine engine;
  UISystem* ui;
  SpriteBatch batch;
  std::vector<UILabel*> readouts;

  Screen() {
    Log::SetConsoleEnabled(false);
    Input::Of(engine);
    ui = &UISystem::Of(engine);
    GameObject* root = engine.CreateGameObject("UI Root");
    root->AddComponent<UIRoot>();
    // Ten panels of twenty: a sliced background, buttons with labels, bars, icons.
    int made = 0;
    for (int p = 0; made < WIDGETS; ++p) {
      GameObject* panelObject = Child(root, "panel" + std::to_string(p), {-500.0f + (p % 5) * 250, p < 5 ? 180.0f : -180.0f});
      auto* panel = panelObject->AddComponent<UIPanel>();
      panel->SetSize({240, 340});
      panel->backgroundSprite = "panel";
      panel->depth = p;
      ++made;
      for (int i = 0; i < 19 && made < WIDGETS; ++i, ++made) {
        GameObject* go = Child(panelObject, "w" + std::to_string(made), {0, 150.0f - i * 16});
        switch (i % 4) {
          case 0: {
            auto* s = go->AddComponent<UISprite>();
            s->spriteName = "button";
            s->type = UISpriteType::Sliced;
            s->SetSize({200, 40});
            go->AddComponent<UIButton>();
            break;
          }
          case 1: {
            auto* l = go->AddComponent<UILabel>();
            l->fontSize = 22;
            l->SetText("Label " + std::to_string(made));
            readouts.push_back(l);
            break;
          }
          case 2: {
            auto* s = go->AddComponent<UISprite>();
            s->spriteName = "bar";
            s->type = UISpriteType::Filled;
            s->fillAmount = 0.6f;
            s->SetSize({180, 14});
            s->anchored = true;
            s->anchor = {0.5f, 1.0f};
            s->anchorOffset = {0, -20.0f - i * 16};
            break;
          }
          default: {
            auto* s = go->AddComponent<UISprite>();
            s->spriteName = i % 8 == 3 ? "circle" : "icon_camera";
            s->type = i % 8 == 3 ? UISpriteType::Filled : UISpriteType::Simple;
            s->fillDirection = UIFillDirection::Radial360;
            s->fillAmount = 0.7f;
            s->SetSize({32, 32});
            break;
          }
        }
      }
    }
    engine.Tick(1.0 / 60);  // starts, atlas and font
    ui->BuildDrawList(batch);
  }
  GameObject* Child(GameObject* parent, const std::string& name, Vec2 pos) {
    GameObject* go = engine.CreateGameObject(name);
    go->transform().SetParent(&parent->transform(), false);
    go->transform().SetLocalPosition(Vec3(pos, 0));
    return go;
  }
};

Screen& TheScreen() {
  static Screen s;
  return s;
}

void BM_LayoutAndDrawList200Widgets(benchmark::State& state) {
  Screen& s = TheScreen();
  for (auto _ : state) {
    s.ui->Layout();
    s.ui->BuildDrawList(s.batch);
    benchmark::DoNotOptimize(s.batch.Quads().data());
  }
  state.counters["widgets"] = double(s.ui->layout().items().size());
  state.counters["quads"] = double(s.batch.Quads().size());
}
BENCHMARK(BM_LayoutAndDrawList200Widgets)->Unit(benchmark::kMicrosecond);

// Read-outs change every frame (speed, gear, countdown): those labels lay out again.
void BM_LayoutAndDrawListWithTenChangingLabels(benchmark::State& state) {
  Screen& s = TheScreen();
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    for (int i = 0; i < 10; ++i) s.readouts[i]->SetText(std::to_string((frame + i * 7) % 240) + " KMH");
    s.ui->Layout();
    s.ui->BuildDrawList(s.batch);
    benchmark::DoNotOptimize(s.batch.Quads().data());
  }
}
BENCHMARK(BM_LayoutAndDrawListWithTenChangingLabels)->Unit(benchmark::kMicrosecond);

// Two fingers held and moving over the screen: hit tests and notifications.
void BM_RouteTwoMovingFingers(benchmark::State& state) {
  Screen& s = TheScreen();
  UICamera& cam = s.ui->camera();
  cam.ProcessTouch(0, {200, 200}, TouchPhase::Began);
  cam.ProcessTouch(1, {1000, 500}, TouchPhase::Began);
  float x = 0;
  for (auto _ : state) {
    x = x > 400 ? 0 : x + 3;
    cam.ProcessTouch(0, {200 + x, 200}, TouchPhase::Moved);
    cam.ProcessTouch(1, {1000 - x, 500}, TouchPhase::Moved);
  }
  cam.CancelAllTouches();
}
BENCHMARK(BM_RouteTwoMovingFingers)->Unit(benchmark::kMicrosecond);

}  // namespace

// The whole generated atlas, as UISystem::Prewarm paints it on a worker at start-up.
void BM_PaintDefaultAtlas(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(engine::AtlasBuilder::BuildDefault());
}
BENCHMARK(BM_PaintDefaultAtlas)->Unit(benchmark::kMillisecond);

// The six store pictures of the sibling titles alone (part of the figure above).
void BM_PaintPromoArt(benchmark::State& state) {
  for (auto _ : state) {
    engine::AtlasBuilder b;
    engine::AtlasPromoArt::AddAll(b);
    benchmark::DoNotOptimize(b.Build());
  }
}
BENCHMARK(BM_PaintPromoArt)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
