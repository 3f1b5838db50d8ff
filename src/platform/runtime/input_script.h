#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"

union SDL_Event;

namespace engine {

class Engine;
class Input;

// Timed input events for headless runs and end-to-end tests (docs/scripted_input.md).
// One event a line: "<time> <command> [arguments]"; time in seconds of real time since
// start, or "+S" for S seconds after the previous line. '#' starts a comment.
//   key NAME | keydown NAME | keyup NAME        keyboard (names as in KeyCodes)
//   click OBJECT | press OBJECT | release OBJECT  a finger on the UI object of that name
//   touch ID X Y began|moved|ended              a raw finger (pixels from bottom-left)
//   screenshot FILE                             a PNG of the screen
//   log TEXT                                    a line in the log (to find places in it)
//   quit                                        ends the run
// As a phone sends them (SDL events through the same bridge the window uses):
//   finger ID down OBJECT | finger ID down X Y  a finger on a UI object or a point
//   finger ID move OBJECT | finger ID move X Y  the held finger slides there
//   finger ID up                                lifts it where it is
//   app focus-lost | focus-gained               the window loses or gets the focus
//   app background | foreground                 the system sends the game away or back
//   app low-memory                              the system's low-memory warning
//   app back                                    the phone's back key
class InputScript {
 public:
  struct Step {
    double at = 0;
    std::string command;
    std::vector<std::string> args;
    int line = 0;
  };
  // Screen point (bottom-left pixels) of a UI object by name, if it is on screen.
  using ObjectLocator = std::function<std::optional<Vec2>(const std::string& name)>;
  using ScreenshotTaker = std::function<void(const std::string& file)>;
  // Takes the SDL events of the finger and app commands (the window's event queue, or
  // the headless runs' router). Without one those commands are skipped with a warning.
  using SdlEventSink = std::function<void(const SDL_Event& event)>;

  // Returns the error text, empty when the whole text parsed.
  std::string Parse(const std::string& text);
  std::string LoadFile(const std::string& path);
  void Add(Step s) { steps_.push_back(std::move(s)); }

  void SetLocator(ObjectLocator l) { locator_ = std::move(l); }
  void SetScreenshotTaker(ScreenshotTaker t) { screenshot_ = std::move(t); }
  void SetSdlEventSink(SdlEventSink s) { sdlSink_ = std::move(s); }

  // Fires every step whose time has come; call once a frame before the engine ticks.
  void Advance(Engine& engine, Input* input, double now);
  bool finished() const { return next_ >= steps_.size() && pendingReleases_.empty(); }
  // The run time the next step is due: 0 while a click waits for its release (the very
  // next frame), infinity when nothing is left.
  double nextDue() const;
  // The phone fingers this script has down (id, bottom-left pixels): a caller that plays
  // several scripts one after the other hands them on, as one finger stays down across.
  using FingersDown = std::vector<std::pair<int, Vec2>>;
  const FingersDown& fingersDown() const { return fingers_; }
  void SetFingersDown(FingersDown f) { fingers_ = std::move(f); }
  const std::vector<Step>& steps() const { return steps_; }

  // A finger id far from real fingers, so a script never steals one.
  static constexpr int SCRIPT_FINGER_BASE = 20;
  // The touch screen the scripted phone fingers come from (SDL's touch device id).
  static constexpr long long PHONE_TOUCH_DEVICE = 1;

 private:
  void Run(const Step& s, Engine& engine, Input* input);
  void PressObject(const Step& s, Input* input, bool down, bool up);
  void Finger(const Step& s, Input* input);
  void AppEvent(const Step& s);
  void Send(const SDL_Event& e);
  struct Release {
    int finger;
    Vec2 at;
    int framesLeft;
  };
  std::vector<Step> steps_;
  size_t next_ = 0;
  ObjectLocator locator_;
  ScreenshotTaker screenshot_;
  SdlEventSink sdlSink_;
  // Where each scripted phone finger was last put down or moved to (bottom-left pixels).
  FingersDown fingers_;
  std::vector<Release> pendingReleases_;
  std::vector<std::pair<std::string, int>> heldObjects_;
  int nextFinger_ = SCRIPT_FINGER_BASE;
};

}  // namespace engine
