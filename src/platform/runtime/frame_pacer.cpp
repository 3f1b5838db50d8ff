/*
 * Holds frames to a fixed interval by sleeping until a due time that moves on one interval per
 * call, so small delays do not add up.
 */
#include "platform/runtime/frame_pacer.h"

#include <chrono>
#include <thread>
#include <utility>

namespace engine {

namespace {

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void SleepUntilSteady(double at) {
  const auto when = std::chrono::steady_clock::time_point(
      std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(at)));
  std::this_thread::sleep_until(when);
}

}  // namespace

FramePacer::FramePacer(double fps) : FramePacer(fps, SteadySeconds, SleepUntilSteady) {}

FramePacer::FramePacer(double fps, Clock clock, Sleeper sleepUntil)
    : interval_(fps > 0 ? 1.0 / fps : 0.0), clock_(std::move(clock)), sleepUntil_(std::move(sleepUntil)) {}

void FramePacer::Wait() {
  if (interval_ <= 0) return;
  const double now = clock_();
  if (!started_) {
    started_ = true;
    next_ = now + interval_;
  } else {
    // With 20 ms frames and next_ moved to 120, a call at 130 returns at once and keeps the
    // schedule; a call at 150 is past 140, so the schedule restarts from 150.
    next_ += interval_;
    // More than a frame behind: the late frame is not made up by rushing the next ones.
    if (next_ < now - interval_) next_ = now;
  }
  if (next_ > now) sleepUntil_(next_);
}

}  // namespace engine
