// Game frame CPU while driving in free mode, and allocations per frame in the input and
// HUD paths. Runs the real scene list headless (no window, no renderer): consent given,
// free mode started from the scenario loader, the car driven with the keyboard through
// the HUD, as a player would.
//
//   build-drive/bench/drive/bench_drive [frames]
//
// Prints the median, p90 and p99 of the whole frame (Engine::Tick), and the allocations
// counted by a replaced operator new: per frame overall, and per call of the input's
// physics step, the HUD's read-outs and the desktop keys.

#include <algorithm>
#include <cmath>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "allocation_counter.h"
#include "bench_stats.h"
#include "headless_game.h"
#include "app/manager_scenario_loader.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/runtime/launch_options.h"
#include "platform/storage/preferences.h"
#include "platform/ui/ui_system.h"
#include "vehicle/car_status.h"
#include "vehicle/desktop_drive_controls.h"
#include "vehicle/gui_drive.h"
#include "vehicle/manager_car_loader.h"
#include "vehicle/manager_drive.h"
#include "vehicle/vehicle_varnel_input.h"

namespace {

template <typename F>
double CountPerCall(int calls, F fn) {
  const long before = AllocationsOnAllThreads();
  for (int i = 0; i < calls; ++i) fn();
  return double(AllocationsOnAllThreads() - before) / calls;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tarmac;
  const int frames = argc > 1 ? std::max(100, std::atoi(argv[1])) : 3000;
  {
    HeadlessGame game("drive");
    if (!game.ok() || !game.StartMode(Manager_ScenarioLoader::GameMode::Free)) return 1;
    engine::Engine& e = game.engine();
    game.Step(120);

    GUI_Drive* gui = HeadlessGame::Hud();
    auto* carInput = gui->currentCarInputController.Get();
    auto* keys = gui->GetComponent<DesktopDriveControls>();
    std::vector<double> ms;
    ms.reserve(frames);
    double speedSum = 0;
    const long allocBefore = AllocationsOnAllThreads();
    for (int i = 0; i < frames; ++i) {
      game.PedalUpAndDown(i);
      ms.push_back(game.TimedStep());
      speedSum += std::fabs(gui->carStatus->GetSpeedMSFloat());
    }
    const double framesAlloc = double(AllocationsOnAllThreads() - allocBefore) / frames;

    // The paths on their own, between frames, with the car still driving.
    const double inputAlloc = CountPerCall(1000, [&] { carInput->FixedUpdate(); });
    const double hudAlloc = CountPerCall(1000, [&] { gui->LateUpdate(); });
    const double keysAlloc = keys ? CountPerCall(1000, [&] { keys->Update(); }) : -1;
    const double pressAlloc = CountPerCall(1000, [&] {
      gui->Gas(false);
      gui->Gas(true);
      gui->DirLeft(true);
      gui->DirLeft(false);
    });

    // Where the rest of a frame's allocations are made.
    auto& ui = engine::UISystem::Of(e);
    const double uiAlloc = CountPerCall(200, [&] {
      ui.OnFrameBegin();
      ui.OnLateFrame();
    });
    std::printf("bench_drive: %d frames of free-mode driving at 60 fps (headless, nothing drawn), "
                "mean speed %.1f m/s\n", frames, speedSum / frames);
    std::printf("  game frame CPU   median %.3f ms   p90 %.3f ms   p99 %.3f ms   max %.3f ms   (target: median <= 0.5 ms)\n",
                Percentile(ms, 0.5), Percentile(ms, 0.9), Percentile(ms, 0.99), Percentile(ms, 1.0));
    std::printf("  allocations      %.2f per whole frame (engine, physics, world)\n", framesAlloc);
    std::printf("  allocations      input physics step %.3f, HUD read-outs %.3f, desktop keys %.3f, "
                "pedal presses %.3f per call (target: 0)\n",
                inputAlloc, hudAlloc, keysAlloc, pressAlloc);
    std::printf("  allocations      UI toolkit layout and touch routing %.2f per frame\n", uiAlloc);
  }
  return 0;
}
