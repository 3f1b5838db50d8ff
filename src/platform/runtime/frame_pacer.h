#pragma once
#include <functional>

namespace engine {

// Keeps a real-time game from drawing faster than the display can show: after each
// frame it waits until the next one is due, `1 / fps` seconds after the one before. A
// frame that ran late starts the schedule anew rather than rushing the next ones, so
// frame times stay even. Where vsync does not hold the swap (Xvfb, some drivers), this
// is what keeps an idle screen from spinning a core.
class FramePacer {
 public:
  using Clock = std::function<double()>;         // seconds, monotonic
  using Sleeper = std::function<void(double)>;  // waits until that clock time

  // `fps` 0 (or below) paces nothing.
  explicit FramePacer(double fps);
  FramePacer(double fps, Clock clock, Sleeper sleepUntil);

  // Call once a frame, after it was presented.
  void Wait();
  double interval() const { return interval_; }

 private:
  double interval_ = 0;
  Clock clock_;
  Sleeper sleepUntil_;
  double next_ = 0;
  bool started_ = false;
};

}  // namespace engine
