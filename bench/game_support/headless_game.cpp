/*
 * Runs the installed game without a window and advances it in fixed frames for the benchmarks. The
 * constructor sets up the engine, input, physics and game and requests scene 0; callers check ok()
 * before going on. StartMode then steps through the menu into a drive. Step, Until and StartMode
 * all advance through TimedStep, so waiting and measured frames run alike.
 */
#include "headless_game.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "app/game_install.h"
#include "platform/core/log.h"
#include "platform/core/worker_pool.h"
#include "platform/physics/physics_world.h"
#include "platform/runtime/launch_options.h"
#include "platform/storage/preferences.h"
#include "vehicle/gui_drive.h"
#include "vehicle/manager_drive.h"

namespace tarmac {

// The process id keeps simultaneous runs of one benchmark in separate folders.
HeadlessGame::HeadlessGame(const std::string& name)
    : name_(name),
      dir_(std::filesystem::temp_directory_path() / ("tarmac-bench-" + name + "-" + std::to_string(::getpid()))) {
  engine::Log::SetConsoleEnabled(false);
  std::filesystem::create_directories(dir_);
  engine_ = std::make_unique<engine::Engine>();
  engine_->app().SetPersistentDataPath(dir_.string());
  input_ = engine_->AddSystem(std::make_unique<engine::Input>(&engine_->time()));
  engine_->AddSystem(std::make_unique<engine::PhysicsWorld>(*engine_));
  engine::LaunchOptions options;
  options.headless = true;
  if (!InstallGame(*engine_, options)) {
    std::fprintf(stderr, "bench_%s: the game did not install\n", name_.c_str());
    // ok_ stays false, so the destructor skips Shutdown.
    return;
  }
  engine::Preferences::Of(*engine_).plain().SetInt("gdpr", 1);
  engine_->scenes().LoadScene(0);
  ok_ = true;
}

HeadlessGame::~HeadlessGame() {
  // The game first: it writes its settings into the folder on the way out.
  if (ok_) engine_->Shutdown();
  engine_.reset();
  // With an error code, a failed removal does not throw out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

void HeadlessGame::Step(int frames) {
  for (int i = 0; i < frames; ++i) TimedStep();
}

double HeadlessGame::TimedStep() {
  // Waiting before the clock starts keeps leftover worker time out of the figure.
  engine_->workers().WaitIdle();
  const auto t0 = std::chrono::steady_clock::now();
  engine_->Tick(FRAME);
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void HeadlessGame::PedalUpAndDown(int frame) {
  // Keys change only at multiples of 300 and stay held between: W at 0, S at 300, W again at 600.
  if (frame % 600 == 0) {
    input_->InjectKey(engine::KeyCode::S, false);
    input_->InjectKey(engine::KeyCode::W, true);
  } else if (frame % 600 == 300) {
    input_->InjectKey(engine::KeyCode::W, false);
    input_->InjectKey(engine::KeyCode::S, true);
  }
}

bool HeadlessGame::Until(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames && !done(); ++i) Step();
  // Checked once more, so a condition met by the last allowed frame still counts.
  return done();
}

GUI_Drive* HeadlessGame::Hud() {
  Manager_Drive* d = Manager_Drive::instance();
  return d ? d->guiDrive.Get() : nullptr;
}

bool HeadlessGame::StartMode(Manager_ScenarioLoader::GameMode mode) {
  engine::SceneManager& scenes = engine_->scenes();
  // At most 3000 frames, 50 s of game time.
  if (!Until([&] { return scenes.GetActiveScene().buildIndex() == 1 && !scenes.IsLoading(); }, 3000)) {
    std::fprintf(stderr, "bench_%s: the menu never loaded\n", name_.c_str());
    return false;
  }
  Manager_ScenarioLoader::instance()->LoadGame(mode);
  if (!Until([] { return Hud() && Hud()->isCarReady; }, 6000)) {
    std::fprintf(stderr, "bench_%s: no player car on the HUD\n", name_.c_str());
    return false;
  }
  return true;
}

}  // namespace tarmac
