#pragma once
#include <algorithm>
#include <limits>

namespace engine {

// Whether the next frame would show anything new, so that a game on a still screen (a
// menu, a dialog, the pause card) can sleep instead of drawing the same picture again.
// Parts of the engine report to it as they go:
//   - Changed: something that shows changed this frame (an object moved, appeared or
//     went, a component was switched, the UI's draw list differs, input arrived);
//   - Busy: something goes on that will change what shows (a load, a tween, a scroll);
//   - WakeAt: a timer (a routine's wait, a delayed call) is due at that real time.
// The engine asks it, before drawing, whether the frame must be drawn; the runner asks
// it, after the frame, whether the next one must come at once or may wait for input or
// the next due time. It only decides anything when the engine is told to skip unchanged
// frames (real-time runs in a window); everything else draws every frame.
class ScreenActivity {
 public:
  static constexpr double NEVER = std::numeric_limits<double>::infinity();

  void Changed() { changed_ = true; }
  void Busy() { busy_ = true; }
  // `realtime`: seconds of real time since start (Time::realtimeSinceStartup).
  void WakeAt(double realtime) { wakeAt_ = std::min(wakeAt_, realtime); }

  // Start of a frame: what goes on and what is due is reported anew each frame; a change
  // reported since the last drawing stays until the next one.
  void BeginFrame();
  // Before drawing: whether this frame must be drawn. Clears the change.
  bool TakeChanged();

  bool changed() const { return changed_; }
  bool busy() const { return busy_; }
  double wakeAt() const { return wakeAt_; }

 private:
  bool changed_ = true;  // the first frame is always drawn
  bool busy_ = false;
  double wakeAt_ = NEVER;
};

}  // namespace engine
