#include "platform/runtime/game_runner.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/audio/audio_system.h"
#include "platform/core/worker_pool.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/runtime/desktop_link_opener.h"
#include "platform/runtime/idle_schedule.h"
#include "platform/runtime/runner_backend.h"
#include "platform/runtime/ui_object_locator.h"

namespace engine {

std::unique_ptr<RunnerBackend> MakeWindowBackend();  // window_backend.cpp

namespace {
double WallSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}
constexpr double HEADLESS_FRAME = 1.0 / 60.0;
}  // namespace

GameRunner::GameRunner(LaunchOptions options, GameHooks hooks)
    : options_(std::move(options)), hooks_(std::move(hooks)), pacer_(options_.fps) {}

GameRunner::~GameRunner() {
  engine_.reset();
  backend_.reset();
}

std::string GameRunner::DefaultDataDir() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/tarmac";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/tarmac";
  return "./tarmac-data";
}

bool GameRunner::Setup() {
  if (options_.quiet) Log::SetConsoleQuiet(true);
  std::string dataDir = options_.dataDir.empty() ? DefaultDataDir() : options_.dataDir;
  std::error_code ec;
  const bool created = std::filesystem::create_directories(dataDir, ec);
  // A folder that cannot be made or written is named once by the settings stores, which then
  // keep changes in memory: the game runs, and the player is told nothing is kept.
  if (!ec && created) {
    std::filesystem::permissions(dataDir, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace,
                                 ec);
  }

  EngineOptions engineOptions;
  if (!options_.assetDir.empty()) engineOptions.assetDir = options_.assetDir;
  engine_ = std::make_unique<Engine>(engineOptions);
  engine_->app().SetPersistentDataPath(dataDir);
  engine_->app().SetDevelopmentBuild(options_.dev);
  // A desktop player's links open in the browser; headless and offscreen runs (tests, soaks)
  // only log them.
  if (!options_.headless && !options_.offscreen) engine_->app().SetLinkOpener(DesktopLinkOpener::Open);
  input_ = engine_->AddSystem(std::make_unique<Input>(&engine_->time()));
  engine_->AddSystem(std::make_unique<PhysicsWorld>(*engine_));
  // No sound device (or --headless): the audio system carries on silently. The device
  // opens once the game is about to make a sound: the menus are silent.
  engine_->AddSystem(std::make_unique<AudioSystem>(options_.headless ? AudioBackend::None : AudioBackend::Default,
                                                   &engine_->time(), DeviceOpening::OnFirstSound));

  backend_ = options_.headless ? std::make_unique<HeadlessBackend>() : MakeWindowBackend();
  if (backend_) backend_->firstFrameColor = hooks_.firstFrameColor;
  if (!backend_ || !backend_->Init(*engine_, *input_, options_)) {
    std::fprintf(stderr, "tarmac: no window or GL context could be made; running headless instead\n");
    backend_ = std::make_unique<HeadlessBackend>();
    backend_->Init(*engine_, *input_, options_);
  }
  // A window draws only the frames that show something new; fixed-step runs draw all.
  engine_->SetSkipUnchangedFrames(backend_->realTime());
  // Fixed-step runs count the work of a frame's budgets instead of timing it, so the same
  // script gives the same game on any machine under any load.
  engine_->workClock().SetCountsWork(!backend_->realTime());

  if (!options_.script.empty()) {
    std::string err = script_.LoadFile(options_.script);
    if (!err.empty()) {
      std::fprintf(stderr, "tarmac: %s\n", err.c_str());
      return false;
    }
  } else if (options_.demo && !hooks_.demoScript.empty()) {
    std::string err = script_.Parse(hooks_.demoScript);
    if (!err.empty()) std::fprintf(stderr, "tarmac: demo script: %s\n", err.c_str());
  }
  script_.SetLocator([this](const std::string& name) { return LocateUIObject(*engine_, name); });
  script_.SetSdlEventSink([this](const SDL_Event& e) { backend_->DeliverSdlEvent(e); });
  script_.SetScreenshotTaker([this](const std::string& f) {
    if (!backend_->Screenshot(f)) Log::Warning("Screenshot not taken (no GL): " + f);
    engine_->activity().Changed();  // the picture is read from this frame's drawing
  });

  if (hooks_.install) hooks_.install(*engine_, options_);
  if (engine_->scenes().sceneCountInBuildSettings() == 0) {
    std::fprintf(stderr, "tarmac: the scene list is empty (assets/scenes/build.json)\n");
    return false;
  }
  engine_->scenes().LoadScene(0);
  return true;
}

bool GameRunner::ShouldStop() const {
  if (engine_->app().quitRequested()) return true;
  if (options_.frames >= 0 && frames_ >= options_.frames) return true;
  if (options_.seconds >= 0 && now_ >= options_.seconds) return true;
  return false;
}

void GameRunner::TakeDueScreenshots() {
  while (nextShot_ < options_.screenshots.size() && options_.screenshots[nextShot_].atSeconds <= now_ + 1e-9) {
    const auto& s = options_.screenshots[nextShot_++];
    if (!backend_->Screenshot(s.file)) Log::Warning("Screenshot not taken (no GL): " + s.file);
  }
}

bool GameRunner::ScreenshotDueBy(double t) const {
  return nextShot_ < options_.screenshots.size() && options_.screenshots[nextShot_].atSeconds <= t + 1e-9;
}

// What the runner itself has next: a scripted step, a screenshot, the end of a timed run.
double GameRunner::NextRunnerEvent() const {
  double due = script_.nextDue();
  if (nextShot_ < options_.screenshots.size()) due = std::min(due, options_.screenshots[nextShot_].atSeconds);
  if (options_.seconds >= 0) due = std::min(due, options_.seconds);
  return due;
}

void GameRunner::Frame() {
  const double start = WallSeconds();
  double dt = HEADLESS_FRAME;
  if (backend_->realTime()) {
    dt = lastFrameStart_ < 0 ? 0 : start - lastFrameStart_;
    if (lastFramePaced_) stats_.AddInterval(dt);
    lastFrameStart_ = start;
  } else {
    // Fixed-step runs (headless, offscreen) wait for the worker threads each frame, so a
    // scene load takes the same number of frames however busy the machine is and timed
    // scripts meet the screens they expect.
    engine_->workers().WaitIdle();
  }
  if (!backend_->PollEvents(*engine_, *input_)) engine_->app().Quit();
  // Scripted input is input, and a screenshot needs a drawn frame.
  if (script_.nextDue() <= now_ + 1e-9 || ScreenshotDueBy(now_ + dt)) engine_->activity().Changed();
  script_.Advance(*engine_, input_, now_);
  engine_->Tick(dt);
  now_ = engine_->time().unscaledTime();
  ++frames_;
  TakeDueScreenshots();
  const bool drew = engine_->drewLastFrame();
  // An undrawn frame leaves the last picture on screen.
  if (drew) backend_->Present();
  stats_.CountFrame(drew);
  if (backend_->realTime()) {
    if (drew) stats_.AddWork(WallSeconds() - start);
    WaitForNextFrame(start);
  }
}

// A real-time run never draws faster than the display shows, and on a still screen it
// sleeps until something is due instead of running frames.
void GameRunner::WaitForNextFrame(double frameStart) {
  const double due = IdleSchedule::NextFrameAt(engine_->activity(), engine_->drewLastFrame(), now_, NextRunnerEvent());
  // The engine's clock stood at `now_` when the frame began; the frame's own work is spent.
  const double wait = due - now_ - (WallSeconds() - frameStart);
  lastFramePaced_ = wait <= pacer_.interval() || engine_->app().quitRequested();
  // A frame done early has time to show itself before the pause; a late one leaves its
  // swap to the next frame, whose update runs while the rasteriser finishes this one.
  if (lastFramePaced_ && WallSeconds() - frameStart < pacer_.interval()) backend_->FinishPresent();
  if (lastFramePaced_) pacer_.Wait();
  else backend_->WaitForEvents(wait);
}

void GameRunner::PrintSummary() const {
  double wall = WallSeconds() - wallStart_;
  Scene active = engine_->scenes().GetActiveScene();
  std::printf("tarmac: %ld frames, %.2f s of game time, %.2f s wall, %s backend, active scene '%s' (%d)\n", frames_,
              engine_->time().time(), wall, backend_->name(), active.name().c_str(), active.buildIndex());
  if (backend_->realTime()) std::printf("tarmac: %s\n", stats_.Describe().c_str());
  std::fflush(stdout);
}

int GameRunner::Run() {
  if (options_.help) {
    std::printf("%s", LaunchOptions::Usage().c_str());
    return 0;
  }
  wallStart_ = WallSeconds();
  if (!Setup()) return 1;
  while (!ShouldStop()) Frame();
  PrintSummary();
  engine_->Shutdown();
  return 0;
}

}  // namespace engine
