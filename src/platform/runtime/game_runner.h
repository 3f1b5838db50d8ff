#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/core/math.h"
#include "platform/runtime/frame_pacer.h"
#include "platform/runtime/frame_stats.h"
#include "platform/runtime/input_script.h"
#include "platform/runtime/launch_options.h"

namespace engine {

class Engine;
class Input;

// What the game plugs into the runner; the runner itself knows nothing of the game.
struct GameHooks {
  // Register the game's component types and create its services; runs before scene 0 loads.
  std::function<void(Engine&, const LaunchOptions&)> install;
  // The built-in script for --demo.
  std::string demoScript;
  // The colour a window is filled with as soon as it opens, before the first scene shows.
  Color firstFrameColor{0, 0, 0, 1};
};

// Builds the engine with the systems the options allow (window and GL, or GL offscreen,
// or nothing at all), loads build index 0 and runs frames until asked to stop.
class GameRunner {
 public:
  explicit GameRunner(LaunchOptions options, GameHooks hooks);
  ~GameRunner();

  // Returns the process exit code.
  int Run();

  static std::string DefaultDataDir();

 private:
  bool Setup();
  void Frame();
  bool ShouldStop() const;
  void TakeDueScreenshots();
  bool ScreenshotDueBy(double t) const;
  double NextRunnerEvent() const;
  void WaitForNextFrame(double frameStart);
  void PrintSummary() const;

  LaunchOptions options_;
  GameHooks hooks_;
  std::unique_ptr<Engine> engine_;
  Input* input_ = nullptr;
  InputScript script_;
  std::unique_ptr<struct RunnerBackend> backend_;
  long frames_ = 0;
  double now_ = 0;
  double wallStart_ = 0;
  size_t nextShot_ = 0;
  FramePacer pacer_;
  FrameStats stats_;
  double lastFrameStart_ = -1;
  bool lastFramePaced_ = false;  // the frame before followed at once: its interval counts
};

}  // namespace engine
