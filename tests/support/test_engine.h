#pragma once
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace engine::testing {

// A headless engine driven by a test clock: each frame advances by a fixed real time.
// The console log is off; `log` captures everything for assertions.
class TestEngine {
 public:
  static constexpr double FRAME = 1.0 / 60.0;

  explicit TestEngine(EngineOptions options = DefaultOptions());
  ~TestEngine();

  static EngineOptions DefaultOptions();

  Engine& engine() { return *engine_; }
  Engine* operator->() { return engine_.get(); }

  void Step(int frames = 1, double dt = FRAME);
  // Steps frames of `dt` until `seconds` of real time have passed.
  void StepSeconds(double seconds, double dt = FRAME);
  // Steps until `done` is true or `maxFrames` ran; returns whether it became true.
  template <typename F>
  bool StepUntil(F done, int maxFrames = 600, double dt = FRAME) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Step(1, dt);
    }
    return done();
  }
  // Waits for worker-thread reads to reach the main thread, then runs a frame.
  void StepAfterWorkers(int frames = 1);

  GameObject* Create(const std::string& name = "GameObject") { return engine_->CreateGameObject(name); }

  LogCapture log;

 private:
  std::unique_ptr<Engine> engine_;
  bool consoleWas_ = true;
};

}  // namespace engine::testing
