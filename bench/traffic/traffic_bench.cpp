// Game frame CPU in traffic mode. Runs the real scene list headless (no window, no
// renderer): consent given, traffic mode started from the scenario loader, the player's
// car driven up and down the start street with the keyboard through the HUD while the
// spawner keeps its traffic cars around it.
//
//   build-traffic/bench/traffic/bench_traffic [frames]
//
// Prints the median, p90 and p99 of the whole frame (Engine::Tick: scripts, physics with
// every traffic car's body, traffic driving, HUD, UI; no drawing), the part of it the
// traffic manager's step takes, the same drive with the traffic removed, how many traffic
// cars were out, and the process's peak resident memory.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_stats.h"
#include "headless_game.h"
#include "app/manager_scenario_loader.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/runtime/launch_options.h"
#include "platform/storage/preferences.h"
#include "platform/traffic/traffic_manager.h"
#include "vehicle/gui_drive.h"
#include "vehicle/manager_drive.h"

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

int main(int argc, char** argv) {
  using namespace tarmac;
  const int frames = argc > 1 ? std::max(100, std::atoi(argv[1])) : 3600;
  {
    HeadlessGame game("traffic");
    if (!game.ok() || !game.StartMode(Manager_ScenarioLoader::GameMode::Traffic)) return 1;
    engine::Engine& e = game.engine();
    auto* manager = e.FindObjectOfType<engine::TrafficManager>();
    if (!manager) {
      std::fprintf(stderr, "bench_traffic: no traffic manager in traffic mode\n");
      return 1;
    }
    game.Step(120);

    std::vector<double> ms, trafficMs;
    ms.reserve(frames);
    long carsSum = 0;
    int fewest = 1 << 30;
    for (int i = 0; i < frames; ++i) {
      game.PedalUpAndDown(i);
      ms.push_back(game.TimedStep());
      carsSum += manager->activeCount();
      fewest = std::min(fewest, manager->activeCount());
    }
    // The traffic manager's own step (every driver once), between frames.
    for (int i = 0; i < 1000; ++i) {
      const auto t0 = Clock::now();
      manager->FixedUpdate();
      trafficMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    // The same drive once the traffic system's object is gone: what the traffic costs.
    e.Destroy(manager->gameObject());
    game.Step(2);
    std::vector<double> without;
    without.reserve(frames);
    for (int i = 0; i < frames; ++i) {
      game.PedalUpAndDown(i);
      without.push_back(game.TimedStep());
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("bench_traffic: %d frames of traffic-mode driving at 60 fps (headless, nothing drawn), "
                "traffic cars: mean %.1f, fewest %d\n",
                frames, double(carsSum) / frames, fewest);
    std::printf("  game frame CPU   median %.3f ms   p90 %.3f ms   p99 %.3f ms   max %.3f ms   "
                "(target: median <= 1 ms, p99 <= 2 ms)\n",
                Percentile(ms, 0.5), Percentile(ms, 0.9), Percentile(ms, 0.99), Percentile(ms, 1.0));
    std::printf("  traffic step     median %.3f ms   p99 %.3f ms   (every driver once, per physics step)\n",
                Percentile(trafficMs, 0.5), Percentile(trafficMs, 0.99));
    std::printf("  without traffic  median %.3f ms   p90 %.3f ms   p99 %.3f ms   (the same drive, traffic removed)\n",
                Percentile(without, 0.5), Percentile(without, 0.9), Percentile(without, 0.99));
    std::printf("  peak RSS         %.1f MB (this headless process)\n", usage.ru_maxrss / 1024.0);
  }
  return 0;
}
