// The trip into the workshop and back, on the real scene list headless as the executable
// runs it (physics world, worker threads, 60 frames per second with the rest of each
// 16.7 ms slept away, as with vsync): free mode started from the scenario loader, the
// car put on the building's drive and driven in with the keyboard; in the workshop a
// colour is picked and painted (no rewarded video is available, so it is painted at
// once), and the game comes back with the car at the building's spawn point.
//
//   build/bench/workshop/bench_workshop [runs]
//
// Per run it prints, for the way in (from the frame in which the car enters the volume
// inside the hall, through the frames that take the game world down, to the workshop
// screen's first frame) and the way back (from the
// paint button to the frame in which the HUD has the new car), the number of frames,
// the longest main-thread frame (Engine::Tick, wall time and the thread's processor
// time) and the wall time; the round trip is the sum of the two ways. The same figures
// for the game's start from the menu (the same set-up as the way back) come first. Each
// frame over the target is listed as frame:ms CPU, with, when it changed in that frame,
// what of the game was there at its end: g the game scene, w the world, z City_A, c the car.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench_stats.h"
#include "app/game_install.h"
#include "app/manager_scenario_loader.h"
#include "menus/gui_workshop.h"
#include "menus/manager_workshop.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/runtime/launch_options.h"
#include "platform/storage/preferences.h"
#include "vehicle/gui_drive.h"
#include "vehicle/manager_car_loader.h"
#include "vehicle/manager_drive.h"

namespace {

using tarmac::ThreadCpuMs;

using Clock = std::chrono::steady_clock;
constexpr double FRAME = 1.0 / 60.0;
constexpr int MENU_SCENE = 1;
constexpr int WORKSHOP_SCENE = 3;
constexpr double TARGET_FRAME_MS = 4.0;
constexpr double TARGET_ROUND_TRIP_MS = 1500.0;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Phase {
  int frames = 0;
  double longestMs = 0, longestCpuMs = 0, wallMs = 0;
  // "frame:ms" of each frame whose own work (CPU) passed the target.
  std::string over;
  // `stage` says what had just come in at the end of the frame.
  void Add(double ms, double cpuMs, const char* stage = "") {
    ++frames;
    longestMs = std::max(longestMs, ms);
    longestCpuMs = std::max(longestCpuMs, cpuMs);
    if (cpuMs > TARGET_FRAME_MS) {
      char item[64];
      std::snprintf(item, sizeof item, " %d:%.1f%s", frames, cpuMs, stage);
      over += item;
    }
  }
};

struct Run {
  // The game started from the menu, for comparison with the way back.
  Phase start, in, back;
  bool ok = false;
  std::string why;
};

Run TripOnce(const std::filesystem::path& dir) {
  using namespace tarmac;
  Run run;
  engine::Engine e;
  e.app().SetPersistentDataPath(dir.string());
  auto* input = e.AddSystem(std::make_unique<engine::Input>(&e.time()));
  e.AddSystem(std::make_unique<engine::PhysicsWorld>(e));
  engine::LaunchOptions options;
  options.headless = true;
  // No network fills a request: the paint goes ahead without a rewarded video.
  options.adNetworkSettings = {{"fill", "0"}};
  if (!InstallGame(e, options)) return run.why = "the game did not install", run;
  engine::Preferences::Of(e).plain().SetInt("gdpr", 1);
  e.scenes().LoadScene(0);

  double lastMs = 0, lastCpuMs = 0;
  auto frame = [&] {
    const auto t0 = Clock::now();
    const double cpu0 = ThreadCpuMs();
    e.Tick(FRAME);
    lastCpuMs = ThreadCpuMs() - cpu0;
    lastMs = Ms(Clock::now() - t0);
    std::this_thread::sleep_until(t0 + std::chrono::microseconds(16667));
  };
  auto until = [&](auto done, int max) {
    for (int i = 0; i < max && !done(); ++i) frame();
    return done();
  };
  auto active = [&] { return e.scenes().GetActiveScene().buildIndex(); };
  // What of the game had come in by the end of a frame, to tell which step a long frame was.
  auto stage = [&, was = std::string()]() mutable {
    Manager_CarLoader* loader = Manager_CarLoader::instance();
    std::string now = e.scenes().GetSceneByBuildIndex(2).isLoaded() ? "g" : "";
    if (e.scenes().GetSceneByBuildIndex(4).isLoaded()) now += "w";
    if (e.scenes().GetSceneByBuildIndex(5).isLoaded()) now += "z";
    if (loader && loader->playerCar()) now += "c";
    static std::string label;
    label = now != was ? "(" + now + ")" : "";
    was = now;
    return label.c_str();
  };
  auto carReady = [] {
    Manager_Drive* d = Manager_Drive::instance();
    GUI_Drive* hud = d ? d->guiDrive.Get() : nullptr;
    return hud && hud->isCarReady;
  };
  if (!until([&] { return active() == MENU_SCENE && !e.scenes().IsLoading(); }, 3000))
    return run.why = "the menu never loaded", run;
  auto t0 = Clock::now();
  Manager_ScenarioLoader::instance()->LoadGame(GameMode::Free);
  for (int i = 0; i < 6000 && !carReady(); ++i) {
    frame();
    run.start.Add(lastMs, lastCpuMs, stage());
  }
  run.start.wallMs = Ms(Clock::now() - t0);
  if (!carReady()) return run.why = "no player car on the HUD", run;
  for (int i = 0; i < 120; ++i) frame();

  engine::GameObject* car = Manager_CarLoader::instance()->playerCar();
  if (auto* body = car->GetComponent<engine::Rigidbody>()) body->SetVelocity(engine::Vec3(0.0f));
  car->transform().SetPositionAndRotation({740.0f, 0.4f, 22.0f}, engine::Quat(1, 0, 0, 0));
  for (int i = 0; i < 30; ++i) frame();
  input->InjectKey(engine::KeyCode::W, true);
  // The frame in which the car enters the hall's volume asks for the workshop scene:
  // that frame is the first of the way in, and every frame until the workshop scene
  // replaces the game (the old world goes over several) belongs to it.
  auto start = Clock::now();
  bool asked = false;
  for (int i = 0; i < 60 * 20 && active() != WORKSHOP_SCENE; ++i) {
    const auto frameStart = Clock::now();
    frame();
    for (int k = 0; k < e.scenes().sceneCount() && !asked; ++k)
      if (e.scenes().GetSceneAt(k).buildIndex() == WORKSHOP_SCENE) asked = true, start = frameStart;
    if (asked) run.in.Add(lastMs, lastCpuMs);
  }
  input->InjectKey(engine::KeyCode::W, false);
  if (active() != WORKSHOP_SCENE) return run.why = "the car never got into the workshop", run;
  frame();  // the screen's first frame: its Start, the stored colour on the display car
  run.in.Add(lastMs, lastCpuMs);
  run.in.wallMs = Ms(Clock::now() - start);

  for (int i = 0; i < 30; ++i) frame();
  GUI_Workshop* gui = Manager_Workshop::instance()->gui_Workshop();
  if (!gui || !gui->colorPicker) return run.why = "no workshop screen with a picker", run;
  gui->colorPicker->Select(engine::Color(0.1f, 0.4f, 0.9f, 1.0f));
  start = Clock::now();
  gui->PaintCarAfterVideoReward();
  stage();
  for (int i = 0; i < 6000 && !carReady(); ++i) {
    frame();
    run.back.Add(lastMs, lastCpuMs, stage());
  }
  run.back.wallMs = Ms(Clock::now() - start);
  if (!carReady()) return run.why = "the car never came back", run;
  run.ok = true;
  return run;
}

void Print(const char* what, const Phase& p) {
  std::printf("  %-9s %4d frames, longest frame %6.2f ms wall / %6.2f ms CPU, %7.1f ms in all; over %.0f ms CPU:%s\n",
              what, p.frames, p.longestMs, p.longestCpuMs, p.wallMs, TARGET_FRAME_MS, p.over.empty() ? " none" : p.over.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  engine::Log::SetConsoleEnabled(false);
  int failed = 0;
  for (int r = 0; r < runs; ++r) {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarmac-bench-workshop-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 1;
    const std::filesystem::path dir = pattern;
    const Run run = TripOnce(dir);
    std::filesystem::remove_all(dir);
    if (!run.ok) {
      std::printf("run %d: %s\n", r + 1, run.why.c_str());
      ++failed;
      continue;
    }
    const double trip = run.in.wallMs + run.back.wallMs;
    std::printf("run %d: round trip %.1f ms (target <= %.0f)\n", r + 1, trip, TARGET_ROUND_TRIP_MS);
    Print("from menu", run.start);
    Print("way in", run.in);
    Print("way back", run.back);
    std::printf("  longest frames within %.0f ms: way in %s, way back %s\n", TARGET_FRAME_MS,
                run.in.longestMs <= TARGET_FRAME_MS ? "yes" : "no", run.back.longestMs <= TARGET_FRAME_MS ? "yes" : "no");
  }
  return failed ? 1 : 0;
}
