// Main-thread frames while a zone streams in during driving. Runs the real scene list
// headless as the executable does (physics world, worker threads, 60 frames per second
// with the rest of each 16.7 ms slept away, as with vsync): consent given, free mode
// started from the scenario loader, and the car driven at full throttle from City_A's
// north half (z = 100, at rest) out of its north side along the road to the forest,
// steered along its lane with the keyboard through the HUD. The car's own trip through
// the world's trigger volumes loads the forest and unloads City_A.
//
//   build-zones/bench/zones/bench_zones [runs] [--gl]
//
// With --gl the game draws too, through the renderer on SDL's offscreen driver at
// 1280x720 (as `tarmac --offscreen`): uploads and draws are part of each frame's tick;
// the swap that waits for the rasteriser is left out of the frame times.
//
// Per run it prints the longest and the 99th-percentile main-thread frame (Engine::Tick,
// wall time; the longest also as the thread's processor time, which a busy machine's
// waits do not inflate) over the frames from the forest's load request to its stand-in
// going, the same over City_A's unload, the load's duration and where the car was, and the
// median of the 60 frames before the first of the two began: what the same stretch of road costs
// to draw in that run, which the streaming frames add to.
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench_stats.h"
#include "app/game_install.h"
#include "app/manager_scenario_loader.h"
#include "app/zone_lods_loader.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/sdl_window.h"
#include "platform/runtime/launch_options.h"
#include "platform/storage/preferences.h"
#include "platform/traffic/traffic_lanes.h"
#include "platform/ui/ui_system.h"
#include "vehicle/gui_drive.h"
#include "vehicle/manager_car_loader.h"
#include "vehicle/manager_drive.h"
#include "zone_lane_driver.h"

namespace {

using tarmac::ThreadCpuMs;

using tarmac::Percentile;

using Clock = std::chrono::steady_clock;
constexpr double FRAME = 1.0 / 60.0;
constexpr int CITY_A = 5;
constexpr int FOREST = 7;
constexpr float TARGET_MS = 4.0;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Phase {
  std::vector<double> ms, cpuMs;
  double startedAt = -1, endedAt = -1;  // car z
  Clock::time_point t0{}, t1{};
  bool open = false, done = false;
};

struct Run {
  Phase forestLoad, cityUnload;
  std::vector<double> allMs;
  double beforeMs = 0;  // median of the frames before the first streaming frame
  bool ok = false;
  std::string why;
};

Run DriveOnce(const std::filesystem::path& dir, bool gl) {
  using namespace tarmac;
  Run run;
  double lastCpuMs = 0;
  engine::Engine e;
  e.app().SetPersistentDataPath(dir.string());
  auto* input = e.AddSystem(std::make_unique<engine::Input>(&e.time()));
  e.AddSystem(std::make_unique<engine::PhysicsWorld>(e));
  std::unique_ptr<engine::SdlWindow> window;
  if (gl) {
    engine::WindowOptions w;
    w.hidden = true;
    w.vsync = false;
    window = std::make_unique<engine::SdlWindow>();
    if (!window->Open(w)) {
      run.why = "no GL context";
      return run;
    }
    window->InstallRenderer(e);
    engine::UISystem::Install(e).Prewarm();
    input->SetScreenSize(w.width, w.height);
  }
  engine::LaunchOptions options;
  options.headless = !gl;
  options.offscreen = gl;
  if (!InstallGame(e, options)) {
    run.why = "the game did not install";
    return run;
  }
  engine::Preferences::Of(e).plain().SetInt("gdpr", 1);
  e.scenes().LoadScene(0);

  // Paced like the game: the tick, then sleep to the next vsync.
  auto frame = [&](std::vector<double>* into) {
    const auto t0 = Clock::now();
    const double cpu0 = ThreadCpuMs();
    e.Tick(FRAME);
    lastCpuMs = ThreadCpuMs() - cpu0;
    const double ms = Ms(Clock::now() - t0);
    if (into) into->push_back(ms);
    if (window) window->Present();
    std::this_thread::sleep_until(t0 + std::chrono::microseconds(16667));
    return ms;
  };
  auto until = [&](auto done, int max) {
    for (int i = 0; i < max && !done(); ++i) frame(nullptr);
    return done();
  };
  if (!until([&] { return e.scenes().GetActiveScene().buildIndex() == 1 && !e.scenes().IsLoading(); }, 3000)) {
    run.why = "the menu never loaded";
    return run;
  }
  Manager_ScenarioLoader* loader = Manager_ScenarioLoader::instance();
  loader->LoadGame(Manager_ScenarioLoader::GameMode::Free);
  auto hud = [] {
    Manager_Drive* d = Manager_Drive::instance();
    return d ? d->guiDrive.Get() : nullptr;
  };
  if (!until([&] { return hud() && hud()->isCarReady; }, 6000)) {
    run.why = "no player car on the HUD";
    return run;
  }
  for (int i = 0; i < 120; ++i) frame(nullptr);
  engine::GameObject* car = Manager_CarLoader::instance()->playerCar();
  auto* lanes = e.world().FindObjectOfType<engine::TrafficLanes>();
  if (!car || !lanes || !lanes->graph()) {
    run.why = "no car or no lane graph";
    return run;
  }
  const tarmac::e2e::ZoneLaneDriver driver(*lanes->graph());
  auto standInShown = [&](int scene) {
    ZoneLODsLoader* lods = loader->zoneLODsLoader.Get();
    if (lods)
      for (auto& lod : lods->zoneLODs)
        if (lod && lod->sceneIndex == scene) return lod->gameObject()->activeSelf();
    return false;
  };

  // The drive starts in City_A's north half on the spawn point's lane, at rest (as the
  // end-to-end test: ground tiles meeting at z = 60 now and then spin a fast car round).
  if (auto* body = car->GetComponent<engine::Rigidbody>()) body->SetVelocity(engine::Vec3(0.0f));
  car->transform().SetPositionAndRotation({2.25f, 0.05f, 100.0f}, engine::Quat(1, 0, 0, 0));
  for (int i = 0; i < 30; ++i) frame(nullptr);
  input->InjectKey(engine::KeyCode::W, true);
  engine::KeyCode held = engine::KeyCode::None;
  int afterForest = -1;
  // The frames before whichever streaming begins first, this frame left out.
  auto markBefore = [&] {
    if (run.beforeMs > 0 || run.allMs.size() < 2) return;
    const auto n = std::ptrdiff_t(std::min<size_t>(run.allMs.size() - 1, 60));
    run.beforeMs = Percentile(std::vector<double>(run.allMs.end() - 1 - n, run.allMs.end() - 1), 0.5);
  };
  for (int i = 0; i < 60 * 60 && afterForest != 0; ++i) {
    using Steer = tarmac::e2e::ZoneLaneDriver::Steer;
    const Steer steer = driver.Decide(car->transform().position(), car->transform().forward());
    const engine::KeyCode want = steer == Steer::Right  ? engine::KeyCode::D
                                 : steer == Steer::Left ? engine::KeyCode::A
                                                        : engine::KeyCode::None;
    if (want != held) {
      if (held != engine::KeyCode::None) input->InjectKey(held, false);
      if (want != engine::KeyCode::None) input->InjectKey(want, true);
      held = want;
    }

    Phase& fl = run.forestLoad;
    Phase& cu = run.cityUnload;
    const double ms = frame(&run.allMs);
    const float z = car->transform().position().z;
    if (!fl.open && !fl.done && e.scenes().GetSceneByBuildIndex(FOREST).IsValid()) {
      markBefore();
      fl.open = true;
      fl.startedAt = z;
      fl.t0 = Clock::now();
    }
    if (fl.open) {
      fl.ms.push_back(ms);
      fl.cpuMs.push_back(lastCpuMs);
      if (!standInShown(FOREST)) {
        fl.open = false;
        fl.done = true;
        fl.endedAt = z;
        fl.t1 = Clock::now();
        afterForest = 30;
      }
    }
    if (!cu.open && !cu.done && standInShown(CITY_A)) {
      markBefore();
      cu.open = true;
      cu.startedAt = z;
    }
    if (cu.open) {
      cu.ms.push_back(ms);
      cu.cpuMs.push_back(lastCpuMs);
      if (!loader->GetSceneFromIndex(CITY_A).isLoaded()) {
        cu.open = false;
        cu.done = true;
        cu.endedAt = z;
      }
    }
    if (afterForest > 0) --afterForest;
  }
  const engine::Vec3 end = car->transform().position();
  char where[96];
  std::snprintf(where, sizeof where, " (the car at %.1f, %.1f, %.1f)", end.x, end.y, end.z);
  if (!run.forestLoad.done) run.why = std::string("the forest never loaded") + where;
  else if (!run.cityUnload.done) run.why = std::string("City_A never unloaded") + where;
  else run.ok = true;
  e.Shutdown();
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 3;
  bool gl = false;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--gl") gl = true;
    else runs = std::max(1, std::atoi(argv[i]));
  }
  if (gl) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  engine::Log::SetConsoleEnabled(false);
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("tarmac-bench-zones-" + std::to_string(::getpid()));
  std::printf("bench_zones: %d runs, free mode, full throttle from City_A north to the forest, 60 fps paced, "
              "%s, %u hardware threads\n",
              runs, gl ? "drawn with GL offscreen at 1280x720 (the swap left out)" : "headless (nothing drawn)",
              std::thread::hardware_concurrency());
  double worst = 0, worstCpu = 0;
  int failed = 0;
  for (int r = 0; r < runs; ++r) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Run run = DriveOnce(dir, gl);
    if (!run.ok) {
      std::printf("  run %d: %s\n", r + 1, run.why.c_str());
      ++failed;
      continue;
    }
    const Phase& fl = run.forestLoad;
    const Phase& cu = run.cityUnload;
    const double loadMax = *std::max_element(fl.ms.begin(), fl.ms.end());
    const double unloadMax = *std::max_element(cu.ms.begin(), cu.ms.end());
    const double loadCpu = *std::max_element(fl.cpuMs.begin(), fl.cpuMs.end());
    const double unloadCpu = *std::max_element(cu.cpuMs.begin(), cu.cpuMs.end());
    worst = std::max({worst, loadMax, unloadMax});
    worstCpu = std::max({worstCpu, loadCpu, unloadCpu});
    if (std::getenv("BENCH_FRAMES")) {
      for (const Phase* p : {&fl, &cu}) {
        for (double f : p->ms) std::printf(" %.2f", f);
        std::printf("\n");
      }
    }
    std::printf("  run %d: forest load z %.0f..%.0f, %.0f ms, %zu frames: longest %.3f ms (CPU %.3f), p99 %.3f ms, "
                "median %.3f ms | City_A unload %zu frames: longest %.3f ms (CPU %.3f) | whole drive median %.3f ms, "
                "the 60 frames before median %.3f ms\n",
                r + 1, fl.startedAt, fl.endedAt, Ms(fl.t1 - fl.t0), fl.ms.size(), loadMax, loadCpu,
                Percentile(fl.ms, 0.99), Percentile(fl.ms, 0.5), cu.ms.size(), unloadMax, unloadCpu,
                Percentile(run.allMs, 0.5), run.beforeMs);
  }
  std::printf("  longest main-thread frame while a zone streamed: %.3f ms wall, %.3f ms CPU (target: <= %.1f ms)%s\n",
              worst, worstCpu, TARGET_MS, failed ? "  [some runs failed]" : "");
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return failed ? 1 : 0;
}
