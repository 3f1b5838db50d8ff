/*
 * Builds, steps and tears down the engine that tests run against, keeping the console log off from
 * before the engine exists until after it is gone.
 */
#include "support/test_engine.h"

#include "platform/core/worker_pool.h"

namespace engine::testing {

EngineOptions TestEngine::DefaultOptions() {
  EngineOptions o;
  o.loadProjectSettings = true;
  o.workerThreads = 2;
  return o;
}

TestEngine::TestEngine(EngineOptions options) {
  Log::SetConsoleEnabled(false);
  engine_ = std::make_unique<Engine>(std::move(options));
}

TestEngine::~TestEngine() {
  engine_.reset();
  Log::SetConsoleEnabled(true);
}

void TestEngine::Step(int frames, double dt) {
  for (int i = 0; i < frames; ++i) engine_->Tick(dt);
}

void TestEngine::StepSeconds(double seconds, double dt) {
  // The added 0.5 rounds to the nearest frame: 1 s at 1/60 stays 60 frames even if the division
  // lands just below 60.
  int frames = static_cast<int>(seconds / dt + 0.5);
  Step(frames, dt);
}

void TestEngine::StepAfterWorkers(int frames) {
  engine_->workers().WaitIdle();
  Step(frames);
}

}  // namespace engine::testing
