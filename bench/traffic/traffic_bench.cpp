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
constexpr double FRAME = tarmac::HeadlessGame::FRAME;

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[static_cast<size_t>(p * (v.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tarmac;
  const int frames = argc > 1 ? std::max(100, std::atoi(argv[1])) : 3600;
  {
    HeadlessGame game("traffic");
    if (!game.ok() || !game.StartMode(Manager_ScenarioLoader::GameMode::Traffic)) return 1;
    engine::Engine& e = game.engine();
    engine::Input* input = game.input();
    auto step = [&](int n) { game.Step(n); };
    auto* manager = e.FindObjectOfType<engine::TrafficManager>();
    if (!manager) {
      std::fprintf(stderr, "bench_traffic: no traffic manager in traffic mode\n");
      return 1;
    }
    step(120);
    // Up and down the start street: five seconds of gas, five of brake (which stops
    // the car and then reverses it), pressed on the keyboard through the HUD.
    auto pedals = [&](int frame) {
      if (frame % 600 == 0) {
        input->InjectKey(engine::KeyCode::S, false);
        input->InjectKey(engine::KeyCode::W, true);
      } else if (frame % 600 == 300) {
        input->InjectKey(engine::KeyCode::W, false);
        input->InjectKey(engine::KeyCode::S, true);
      }
    };

    std::vector<double> ms, trafficMs;
    ms.reserve(frames);
    long carsSum = 0;
    int fewest = 1 << 30;
    for (int i = 0; i < frames; ++i) {
      pedals(i);
      e.workers().WaitIdle();
      const auto t0 = Clock::now();
      e.Tick(FRAME);
      ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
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
    step(2);
    std::vector<double> without;
    without.reserve(frames);
    for (int i = 0; i < frames; ++i) {
      pedals(i);
      e.workers().WaitIdle();
      const auto t0 = Clock::now();
      e.Tick(FRAME);
      without.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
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
