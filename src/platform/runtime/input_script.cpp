/*
 * Plays a text script of timed commands into a running game. Parsing turns each line into a step
 * and stops at the first bad one; the steps then wait in file order behind a cursor that Advance
 * moves on as the run's clock passes their times. Key, click, press, release and touch steps go
 * straight to Input, while finger and app steps are packed as SDL events for a sink. UI object
 * names are looked up when a step runs, so an object has to be on screen then, not when the script
 * loads. The locator, screenshot taker and sink must therefore be set before the first Advance
 * that needs them.
 */
#include "platform/runtime/input_script.h"

#include <SDL.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <sstream>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"

namespace engine {

namespace {
const char* const COMMANDS[] = {"key", "keydown", "keyup", "click", "press", "release", "touch", "screenshot", "log",
                                "quit", "finger", "app"};
const char* const APP_EVENTS[] = {"focus-lost", "focus-gained", "background", "foreground", "low-memory", "back"};

// What is wrong with a finger or app line, empty when nothing is.
std::string CheckPhoneStep(const std::string& command, const std::vector<std::string>& args) {
  // Reading args[0] relies on Parse having already required one argument for both of these
  // commands.
  if (command == "app") {
    for (auto* e : APP_EVENTS)
      if (args[0] == e) return {};
    return "unknown app event '" + args[0] + "'";
  }
  if (command != "finger") return {};
  char* end = nullptr;
  std::strtol(args[0].c_str(), &end, 10);
  // The number has to fill the whole word: "2x" stops at 'x' and is refused. The value itself is
  // dropped, as Finger reads it again from the step.
  if (args[0].empty() || *end) return "finger needs a number, not '" + args[0] + "'";
  if (args.size() < 2) return "finger needs down, move or up";
  const std::string& phase = args[1];
  if (phase == "up") return {};
  if (phase != "down" && phase != "move") return "finger phase must be down, move or up, not '" + phase + "'";
  // One word after the phase is taken as an object name and two as X Y, so "finger 1 down 300 200"
  // has four arguments.
  if (args.size() < 3) return "finger " + phase + " needs an object name or X Y";
  return {};
}
bool KnownCommand(const std::string& c) {
  for (auto* k : COMMANDS)
    if (c == k) return true;
  return false;
}
}  // namespace

std::string InputScript::LoadFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) return "cannot read script " + path;
  std::stringstream ss;
  ss << in.rdbuf();
  std::string err = Parse(ss.str());
  return err.empty() ? err : path + ": " + err;
}

// Steps are appended to those already held, and the ones read before a bad line stay, so an error
// text means a partly filled script.
std::string InputScript::Parse(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  int number = 0;
  double previous = 0;
  while (std::getline(in, line)) {
    ++number;
    // The comment is cut before the line is split, so a log text cannot contain '#' either.
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::string when;
    if (!(words >> when)) continue;
    Step s;
    s.line = number;
    char* end = nullptr;
    bool relative = when[0] == '+';
    double t = std::strtod(when.c_str() + (relative ? 1 : 0), &end);
    if (*end || t < 0) return "line " + std::to_string(number) + ": bad time '" + when + "'";
    s.at = relative ? previous + t : t;
    // Absolute lines move the base for "+S" too: times 2, +0.5 and +1 come out as 2, 2.5 and 3.5.
    previous = s.at;
    if (!(words >> s.command)) return "line " + std::to_string(number) + ": no command";
    if (!KnownCommand(s.command)) return "line " + std::to_string(number) + ": unknown command '" + s.command + "'";
    // Log keeps the rest of the line as one argument, inner spaces included; only the single space
    // after the command is dropped.
    if (s.command == "log") {
      std::string rest;
      std::getline(words, rest);
      if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
      s.args.push_back(rest);
    } else {
      std::string a;
      while (words >> a) s.args.push_back(a);
    }
    // These are minimum counts, and extra words are kept without complaint.
    size_t need = (s.command == "touch") ? 4 : (s.command == "quit" || s.command == "log") ? 0 : 1;
    if (s.args.size() < need)
      return "line " + std::to_string(number) + ": '" + s.command + "' needs " + std::to_string(need) + " argument(s)";
    if (std::string bad = CheckPhoneStep(s.command, s.args); !bad.empty())
      return "line " + std::to_string(number) + ": " + bad;
    steps_.push_back(std::move(s));
  }
  return {};
}

double InputScript::nextDue() const {
  if (!pendingReleases_.empty()) return 0;
  return next_ < steps_.size() ? steps_[next_].at : std::numeric_limits<double>::infinity();
}

// Older releases are handled before new steps run, because a click made in this call adds one with
// framesLeft 1; the other way round it would be lifted in the same frame. Steps run strictly in
// file order, so a line timed 2 after a line timed 5 waits for the 5. The tiny slack lets a step
// fire when rounding leaves the clock just short of its time.
void InputScript::Advance(Engine& engine, Input* input, double now) {
  // Releases of clicks go out a frame after their press, so the UI sees both.
  for (auto it = pendingReleases_.begin(); it != pendingReleases_.end();) {
    if (--it->framesLeft <= 0) {
      if (input) input->InjectTouch(it->finger, it->at.x, it->at.y, TouchPhase::Ended);
      it = pendingReleases_.erase(it);
    } else {
      ++it;
    }
  }
  while (next_ < steps_.size() && steps_[next_].at <= now + 1e-9) Run(steps_[next_++], engine, input);
}

void InputScript::Run(const Step& s, Engine& engine, Input* input) {
  const std::string& c = s.command;
  if (c == "key" || c == "keydown" || c == "keyup") {
    KeyCode k = KeyCodes::FromName(s.args[0]);
    // Key names are checked here and not in Parse, and before the input test, so a misspelt one is
    // logged even in a run without Input.
    if (k == KeyCode::None) {
      Log::Error("script line " + std::to_string(s.line) + ": unknown key '" + s.args[0] + "'");
      return;
    }
    if (!input) return;
    // "key" passes both tests and sends down and up in one call; "keydown" and "keyup" pass one
    // each.
    if (c != "keyup") input->InjectKey(k, true);
    if (c != "keydown") input->InjectKey(k, false);
  } else if (c == "click") {
    PressObject(s, input, true, true);
  } else if (c == "press") {
    PressObject(s, input, true, false);
  } else if (c == "release") {
    PressObject(s, input, false, true);
  } else if (c == "touch") {
    if (!input) return;
    int id = std::atoi(s.args[0].c_str());
    float x = std::strtof(s.args[1].c_str(), nullptr), y = std::strtof(s.args[2].c_str(), nullptr);
    const std::string& p = s.args[3];
    // Any word other than "began" or "ended" counts as a move.
    TouchPhase phase = p == "began" ? TouchPhase::Began : p == "ended" ? TouchPhase::Ended : TouchPhase::Moved;
    input->InjectTouch(id, x, y, phase);
  } else if (c == "screenshot") {
    if (screenshot_) screenshot_(s.args[0]);
    else Log::Warning("script: no renderer, screenshot " + s.args[0] + " skipped");
  } else if (c == "log") {
    // Parse gives log an argument even when the text is empty; the empty case covers steps handed
    // in through Add.
    Log::Info("script: " + (s.args.empty() ? std::string() : s.args[0]));
  } else if (c == "quit") {
    engine.app().Quit();
  } else if (c == "finger") {
    Finger(s, input);
  } else if (c == "app") {
    AppEvent(s);
  }
}

void InputScript::Send(const SDL_Event& e) {
  if (sdlSink_) sdlSink_(e);
  else Log::Warning("script: no SDL event path in this run, a phone event was skipped");
}

// Finds the target point, checks the phase against the fingers held, then builds the event. An
// "up" names no point, so it lifts the finger where it was last put or moved to.
void InputScript::Finger(const Step& s, Input* input) {
  const int id = std::atoi(s.args[0].c_str());
  const std::string& phase = s.args[1];
  auto held = std::find_if(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.first == id; });
  Vec2 at = held != fingers_.end() ? held->second : Vec2(0, 0);
  if (phase != "up") {
    if (s.args.size() >= 4) {
      at = Vec2(std::strtof(s.args[2].c_str(), nullptr), std::strtof(s.args[3].c_str(), nullptr));
    } else if (std::optional<Vec2> p = locator_ ? locator_(s.args[2]) : std::nullopt) {
      at = *p;
    } else {
      Log::Error("script line " + std::to_string(s.line) + ": no UI object named '" + s.args[2] + "' on screen");
      return;
    }
  }
  if (phase == "down" && held != fingers_.end()) {
    Log::Warning("script line " + std::to_string(s.line) + ": finger " + s.args[0] + " is already down");
    return;
  }
  if (phase != "down" && held == fingers_.end()) {
    Log::Warning("script line " + std::to_string(s.line) + ": finger " + s.args[0] + " is not down");
    return;
  }
  // SDL gives a phone's fingers in 0..1 of the screen from the top-left: the inverse of
  // what the bridge does with them.
  const float w = static_cast<float>(input ? input->screenWidth() : 1280) - 1;
  const float h = static_cast<float>(input ? input->screenHeight() : 720) - 1;
  SDL_Event e{};
  e.type = phase == "down" ? SDL_FINGERDOWN : phase == "up" ? SDL_FINGERUP : SDL_FINGERMOTION;
  e.tfinger.touchId = PHONE_TOUCH_DEVICE;
  e.tfinger.fingerId = id;
  e.tfinger.x = at.x / w;
  // SDL's y runs downwards, hence the flip. On a 1280x720 screen w is 1279 and h is 719, so the
  // top-left pixel (0, 719) gives (0, 0) and the bottom-right (1279, 0) gives (1, 1).
  e.tfinger.y = 1.0f - at.y / h;
  if (held != fingers_.end()) {
    // The deltas need the old point, so they are worked out before fingers_ is updated below. An
    // "up" gets zero for both.
    e.tfinger.dx = e.tfinger.x - held->second.x / w;
    e.tfinger.dy = e.tfinger.y - (1.0f - held->second.y / h);
  }
  e.tfinger.pressure = phase == "up" ? 0.0f : 1.0f;
  if (phase == "down") fingers_.push_back({id, at});
  else if (phase == "up") fingers_.erase(held);
  else held->second = at;
  Send(e);
}

// Fingers dropped on losing the screen get no finger-up event; the script has to put them down
// again before it can move or lift them.
void InputScript::AppEvent(const Step& s) {
  const std::string& what = s.args[0];
  SDL_Event e{};
  auto window = [&](SDL_WindowEventID id) {
    // Cleared for each send, since SDL_Event is a union and fields of the event before would show
    // through.
    e = SDL_Event{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = id;
    Send(e);
  };
  auto app = [&](SDL_EventType type) {
    e = SDL_Event{};
    e.type = type;
    Send(e);
  };
  // The phone forgets the fingers that were down when the game loses the screen.
  if (what == "focus-lost" || what == "background") fingers_.clear();
  // The order a phone sends them in when the game is switched away from and back to.
  if (what == "focus-lost") window(SDL_WINDOWEVENT_FOCUS_LOST);
  else if (what == "focus-gained") window(SDL_WINDOWEVENT_FOCUS_GAINED);
  else if (what == "background") {
    window(SDL_WINDOWEVENT_FOCUS_LOST);
    app(SDL_APP_WILLENTERBACKGROUND);
    app(SDL_APP_DIDENTERBACKGROUND);
  } else if (what == "foreground") {
    app(SDL_APP_WILLENTERFOREGROUND);
    app(SDL_APP_DIDENTERFOREGROUND);
    window(SDL_WINDOWEVENT_FOCUS_GAINED);
  } else if (what == "low-memory") {
    app(SDL_APP_LOWMEMORY);
  } else if (what == "back") {
    // One "back" step is a whole key press, down and then up.
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      e = SDL_Event{};
      e.type = type;
      e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.key.keysym.sym = SDLK_AC_BACK;
      e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
      Send(e);
    }
  }
}

// A click sets both flags, press only down and release only up. A press is remembered by object
// name, so a later release can find its finger.
void InputScript::PressObject(const Step& s, Input* input, bool down, bool up) {
  const std::string& name = s.args[0];
  if (!input) return;
  if (!down) {
    for (auto it = heldObjects_.begin(); it != heldObjects_.end(); ++it) {
      if (it->first != name) continue;
      // The object may have moved since the press, so it is looked up again; if it is gone, the
      // finger still ends, at (0, 0).
      std::optional<Vec2> p = locator_ ? locator_(name) : std::nullopt;
      Vec2 at = p ? *p : Vec2(0, 0);
      input->InjectTouch(it->second, at.x, at.y, TouchPhase::Ended);
      heldObjects_.erase(it);
      return;
    }
    Log::Warning("script line " + std::to_string(s.line) + ": '" + name + "' was not pressed");
    return;
  }
  std::optional<Vec2> p = locator_ ? locator_(name) : std::nullopt;
  if (!p) {
    Log::Error("script line " + std::to_string(s.line) + ": no UI object named '" + name + "' on screen");
    return;
  }
  int finger = nextFinger_++;
  // Ids run from 20 to 50 and then start over, so clicks in quick succession get different
  // fingers.
  if (nextFinger_ > SCRIPT_FINGER_BASE + 30) nextFinger_ = SCRIPT_FINGER_BASE;
  input->InjectTouch(finger, p->x, p->y, TouchPhase::Began);
  // A click is lifted by the next Advance at the point stored here, even if the object moves in
  // between.
  if (up)
    pendingReleases_.push_back({finger, *p, 1});
  else
    heldObjects_.push_back({name, finger});
}

}  // namespace engine
