#pragma once

namespace engine {

class ScreenActivity;

// When a real-time game runs its next frame. After a frame that drew, or while
// something changes, moves or loads, the next frame comes at once (paced). On a still
// screen the loop sleeps until input arrives, a worker hands something over, a timer is
// due, or `IDLE_TICK` has passed: game code that only polls (an Update that watches a
// clock or a download) still runs, a few times a second, without drawing.
class IdleSchedule {
 public:
  static constexpr double IDLE_TICK = 0.1;

  // `now`: real time as the engine counts it (Time::realtimeSinceStartup) at the end of
  // the frame; `otherDue`: the runner's own next event (a scripted step, a screenshot,
  // the end of a timed run). Returns the time the next frame is due; `now` means at once.
  static double NextFrameAt(const ScreenActivity& activity, bool drew, double now, double otherDue);
};

}  // namespace engine
