#pragma once
#include <cstddef>

namespace engine {

// The clock that per-frame work budgets read: a scene load's object creation, an unload's
// destruction, the world's generated content going in. Each asks "may I do more this
// frame?" as `Now() < deadline`, with the deadline set at `Now() + budget`.
//
// A real-time run reads the wall clock: a budget is that much real time, as measured.
// A fixed-step run (headless, offscreen, the end-to-end tests) counts work instead: each
// unit done is charged at what it costs on a desktop (the constants below and the world
// generator's), so how much goes into a frame, and the frame a load finishes in, is the
// same on every run whatever the machine's load.
class WorkClock {
 public:
  // Counted costs of the engine's own work, in seconds a unit: means measured on the
  // development desktop in headless runs of the real scenes.
  static constexpr double OBJECT_CREATED_S = 7e-6;
  static constexpr double OBJECT_DESTROYED_S = 3e-6;

  // While the game is played, budgeted work shares its frame with a whole drawn frame of
  // the game (a zone streaming in beside the driven car; on a software GL such a frame is
  // some 4.4 ms already), so each budget shrinks to at most STREAMING_BUDGET_S and the work
  // takes more frames. Off behind loading screens and held pictures, where the work has the
  // frame to itself. The game switches it on once play starts; a single-mode load, off.
  static constexpr double STREAMING_BUDGET_S = 0.0005;
  void SetInPlay(bool inPlay) { inPlay_ = inPlay; }
  bool inPlay() const { return inPlay_; }
  // The budget to open for work that may take `full` seconds a frame.
  double Budget(double full) const { return inPlay_ && full > STREAMING_BUDGET_S ? STREAMING_BUDGET_S : full; }

  // Off (the default): the wall clock. On: counted work.
  void SetCountsWork(bool counts) { counts_ = counts; }
  bool countsWork() const { return counts_; }

  // Seconds on this clock; only differences mean anything.
  double Now() const;
  // Work done: a counting clock moves on by `seconds`; the wall clock took its time already.
  void Charge(double seconds) {
    if (counts_) counted_ += seconds;
  }
  void Charge(std::size_t units, double secondsEach) { Charge(static_cast<double>(units) * secondsEach); }

  // Tests: the wall clock runs `rate` times as fast, as on a machine that many times slower
  // (every wall-clock budget shrinks by that factor). A counting clock does not notice.
  void SetWallRateForTesting(double rate) { wallRate_ = rate > 0 ? rate : 1; }

 private:
  bool counts_ = false;
  bool inPlay_ = false;
  double counted_ = 0;
  double wallRate_ = 1;
};

}  // namespace engine
