// The UI toolkit's share of a frame on the game's own screens: the driving HUD while the
// car drives, and the pause screen over it. Runs the real scene list headless (consent
// given, free mode from the scenario loader, the gas held through the HUD), then times
// and counts the allocations of the UI's frame work on its own, between game frames:
//
//   - layout and touch routing (UISystem::OnFrameBegin + OnLateFrame), as every frame;
//   - the draw list (UISystem::Draw into a sprite batch, without GL), and the batch's
//     End (its sort by draw order) apart.
//
//   build-<you>/bench/ui/bench_ui_screens [frames]
//
// A replaced operator new counts the allocations of the main thread, where the UI runs
// (world and zone loads on worker threads are not the UI's). Target: no allocation in a
// steady frame.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "allocation_counter.h"
#include "headless_game.h"
#include "app/manager_scenario_loader.h"
#include "menus/manager_game_menu.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/render/sprite_batch.h"
#include "platform/runtime/launch_options.h"
#include "platform/storage/preferences.h"
#include "platform/ui/ui_system.h"
#include "vehicle/gui_drive.h"
#include "vehicle/manager_drive.h"

namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

struct Figures {
  double layoutUs, drawUs, endUs, layoutAlloc, drawAlloc, endAlloc;
  size_t quads;
};

// `frames` UI frames in a row on the screen as it stands, one game frame between each.
// `routed` runs inside the timed layout and routing, for touches fed straight to the UI
// camera.
Figures Measure(engine::Engine& e, int frames, const std::function<void()>& gameFrame,
                const std::function<void()>& routed = {}) {
  auto& ui = engine::UISystem::Of(e);
  engine::SpriteBatch batch;
  std::vector<double> layout, draw, end;
  long layoutAlloc = 0, drawAlloc = 0, endAlloc = 0;
  for (int i = 0; i < frames; ++i) {
    gameFrame();
    long a0 = AllocationsOnThisThread();
    auto t0 = Clock::now();
    ui.OnFrameBegin();
    if (routed) routed();
    ui.OnLateFrame();
    auto t1 = Clock::now();
    long a1 = AllocationsOnThisThread();
    batch.Begin(ui.screenSize());
    ui.Draw(batch);
    auto t2 = Clock::now();
    long a2 = AllocationsOnThisThread();
    batch.End();
    auto t3 = Clock::now();
    long a3 = AllocationsOnThisThread();
    if (i < 5) continue;  // buffers grow to size in the first frames
    layout.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    draw.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
    end.push_back(std::chrono::duration<double, std::micro>(t3 - t2).count());
    layoutAlloc += a1 - a0;
    drawAlloc += a2 - a1;
    endAlloc += a3 - a2;
  }
  const double n = std::max(1, frames - 5);
  return {Median(layout), Median(draw), Median(end), layoutAlloc / n, drawAlloc / n, endAlloc / n, batch.Quads().size()};
}

void Print(const char* what, const Figures& f) {
  std::printf("  %-28s layout+routing %6.1f us  %5.2f alloc | draw list %6.1f us  %5.2f alloc | batch End %5.1f us  %5.2f alloc | %zu quads\n",
              what, f.layoutUs, f.layoutAlloc, f.drawUs, f.drawAlloc, f.endUs, f.endAlloc, f.quads);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tarmac;
  const int frames = argc > 1 ? std::max(50, std::atoi(argv[1])) : 600;
  int rc = 0;
  {
    HeadlessGame game("ui_screens");
    if (!game.ok() || !game.StartMode(Manager_ScenarioLoader::GameMode::Free)) return 1;
    engine::Engine& e = game.engine();
    engine::Input* input = game.input();
    auto step = [&] { game.Step(); };
    for (int i = 0; i < 60; ++i) step();
    input->InjectKey(engine::KeyCode::W, true);
    for (int i = 0; i < 60; ++i) step();

    std::printf("bench_ui_screens: %d UI frames per screen, medians, allocations per frame (headless, 1280x720)\n",
                frames);
    // The HUD's read-outs change between these frames: speed, revs, gear.
    Print("driving HUD", Measure(e, frames, step));
    // A pointer held on the HUD: the touch is routed every frame.
    input->InjectTouch(7, 200, 200, engine::TouchPhase::Began);
    Print("driving HUD, finger held", Measure(e, frames, [&] {
            input->InjectTouch(7, 200, 200, engine::TouchPhase::Stationary);
            step();
          }));
    input->InjectTouch(7, 200, 200, engine::TouchPhase::Ended);
    step();
    // A finger sliding across the arrows and back, fed to the UI camera: drag-out and
    // drag-over notifications, presses handed over.
    engine::UICamera& camera = engine::UISystem::Of(e).camera();
    camera.ProcessTouch(9, {200, 200}, engine::TouchPhase::Began);
    float x = 200;
    Print("driving HUD, finger sliding", Measure(e, frames, step, [&] {
            x = x > 600 ? 200 : x + 4;
            camera.ProcessTouch(9, {x, 200}, engine::TouchPhase::Moved);
          }));
    camera.ProcessTouch(9, {x, 200}, engine::TouchPhase::Ended);
    Manager_GameMenu::instance()->Pause();
    for (int i = 0; i < 30; ++i) step();  // the colour fades end
    Print("pause screen", Measure(e, frames, step));
    if (!Manager_GameMenu::instance()->gameIsPaused) rc = 1;
  }
  return rc;
}
