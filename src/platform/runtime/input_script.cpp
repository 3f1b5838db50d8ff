#include "platform/runtime/input_script.h"

#include <fstream>
#include <sstream>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"

namespace engine {

namespace {
const char* const COMMANDS[] = {"key", "keydown", "keyup", "click", "press", "release", "touch", "screenshot", "log",
                                "quit"};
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

std::string InputScript::Parse(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  int number = 0;
  double previous = 0;
  while (std::getline(in, line)) {
    ++number;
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
    previous = s.at;
    if (!(words >> s.command)) return "line " + std::to_string(number) + ": no command";
    if (!KnownCommand(s.command)) return "line " + std::to_string(number) + ": unknown command '" + s.command + "'";
    if (s.command == "log") {
      std::string rest;
      std::getline(words, rest);
      if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
      s.args.push_back(rest);
    } else {
      std::string a;
      while (words >> a) s.args.push_back(a);
    }
    size_t need = (s.command == "touch") ? 4 : (s.command == "quit" || s.command == "log") ? 0 : 1;
    if (s.args.size() < need)
      return "line " + std::to_string(number) + ": '" + s.command + "' needs " + std::to_string(need) + " argument(s)";
    steps_.push_back(std::move(s));
  }
  return {};
}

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
    if (k == KeyCode::None) {
      Log::Error("script line " + std::to_string(s.line) + ": unknown key '" + s.args[0] + "'");
      return;
    }
    if (!input) return;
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
    TouchPhase phase = p == "began" ? TouchPhase::Began : p == "ended" ? TouchPhase::Ended : TouchPhase::Moved;
    input->InjectTouch(id, x, y, phase);
  } else if (c == "screenshot") {
    if (screenshot_) screenshot_(s.args[0]);
    else Log::Warning("script: no renderer, screenshot " + s.args[0] + " skipped");
  } else if (c == "log") {
    Log::Info("script: " + (s.args.empty() ? std::string() : s.args[0]));
  } else if (c == "quit") {
    engine.app().Quit();
  }
}

void InputScript::PressObject(const Step& s, Input* input, bool down, bool up) {
  const std::string& name = s.args[0];
  if (!input) return;
  if (!down) {
    for (auto it = heldObjects_.begin(); it != heldObjects_.end(); ++it) {
      if (it->first != name) continue;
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
  if (nextFinger_ > SCRIPT_FINGER_BASE + 30) nextFinger_ = SCRIPT_FINGER_BASE;
  input->InjectTouch(finger, p->x, p->y, TouchPhase::Began);
  if (up)
    pendingReleases_.push_back({finger, *p, 1});
  else
    heldObjects_.push_back({name, finger});
}

}  // namespace engine
