#pragma once

namespace engine {

// Game and real time of the running engine. Game time is scaled by timeScale; at
// timeScale 0 fixed steps, game-time waits and delayed calls stand still while real
// time goes on.
class Time {
 public:
  static constexpr float DEFAULT_FIXED_DELTA = 0.02f;
  static constexpr float DEFAULT_MAX_DELTA = 1.0f / 3.0f;

  // Inside FixedUpdate this is the fixed step, as physics code expects.
  float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  float timeScale() const { return timeScale_; }
  // Game time since start (scaled).
  double time() const { return time_; }
  double fixedTime() const { return fixedTime_; }
  // Real time since start, unaffected by the time scale.
  double unscaledTime() const { return unscaledTime_; }
  double realtimeSinceStartup() const { return unscaledTime_; }
  long frameCount() const { return frameCount_; }
  bool inFixedStep() const { return inFixedStep_; }
  float maximumDeltaTime() const { return maxDelta_; }
  // Fraction of a fixed step elapsed since the last one: renderers interpolate bodies with it.
  float fixedAlpha() const { return fixedAlpha_; }

  void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  void SetFixedDeltaTime(float dt) { fixedDeltaTime_ = dt > 0 ? dt : DEFAULT_FIXED_DELTA; }
  void SetMaximumDeltaTime(float dt) { maxDelta_ = dt > 0 ? dt : DEFAULT_MAX_DELTA; }

 private:
  friend class Engine;
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  float fixedDeltaTime_ = DEFAULT_FIXED_DELTA;
  float timeScale_ = 1;
  float maxDelta_ = DEFAULT_MAX_DELTA;
  float fixedAlpha_ = 0;
  double time_ = 0;
  double fixedTime_ = 0;
  double unscaledTime_ = 0;
  double fixedAccumulator_ = 0;
  long frameCount_ = 0;
  bool inFixedStep_ = false;
};

}  // namespace engine
