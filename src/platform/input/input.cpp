/*
 * Turns events from the devices into input state that is settled once per frame. The Inject
 * methods only add to a queue or to pending values; BeginFrame clears the last frame's edges,
 * applies the queue in order and copies the pending values, and the getters read the result. A key
 * or button changes at most once per frame and a finger is not lifted in the frame it landed; what
 * comes too soon waits in the queue, so a quick tap is not lost. The left mouse button also acts
 * as a finger.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace engine {

namespace {
float Axis(bool positive, bool negative) { return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f); }
}  // namespace

void Input::Buttons::ClearEdges() {
  std::fill(down.begin(), down.end(), false);
  std::fill(up.begin(), up.end(), false);
}

Input::Input(const Time* clock) : clock_(clock) {}

Input& Input::Of(Engine& engine) {
  if (auto* in = engine.GetSystem<Input>()) return *in;
  return *engine.AddSystem(std::make_unique<Input>(&engine.time()));
}

void Input::OnFrameBegin() { BeginFrame(clock_ ? clock_->unscaledDeltaTime() : 0.0f); }

void Input::Reset() {
  const Time* clock = clock_;
  // Held in locals because the assignment replaces the members; events still queued are dropped
  // with the old state.
  int w = screenWidth_, h = screenHeight_;
  *this = Input(clock);
  screenWidth_ = w;
  screenHeight_ = h;
}

void Input::BeginFrame(float realDeltaSeconds) {
  // Edges and ended touches go first, since the Apply methods read them to tell what has already
  // happened in this frame.
  keys_.ClearEdges();
  mouse_.ClearEdges();
  pad_.ClearEdges();
  BeginTouches();

  std::vector<Pending> later;
  std::set<Target> blocked;
  // Down, up, down of one key in one batch takes three frames: the first down now, the up in the
  // next, the second down in the third. Events of other keys go through meanwhile.
  for (const Pending& e : queue_) {
    Target t{e.kind, e.code};
    // Once one event of a key or finger waits, the rest of its events wait behind it.
    if (blocked.count(t) || !Apply(e, blocked)) {
      blocked.insert(t);
      later.push_back(e);
    }
  }
  queue_ = std::move(later);

  // Pointer, wheel and axes bypass the queue and take their latest value. Sums such as delta and
  // scroll go back to zero; levels such as position stay until reported anew.
  mousePosition_ = pendingMousePosition_;
  mouseDelta_ = pendingMouseDelta_;
  pendingMouseDelta_ = {0, 0};
  scroll_ = pendingScroll_;
  pendingScroll_ = 0;
  padConnected_ = pendingPadConnected_;
  padAxes_ = pendingPadAxes_;
  hasSensor_ = pendingHasSensor_;
  // Runs last, as the emulated tilt reads the keys and stick values set above.
  UpdateTilt(realDeltaSeconds);
}

Input::Buttons* Input::ButtonsOf(Kind kind) {
  switch (kind) {
    case Kind::Key: return &keys_;
    case Kind::MouseButton: return &mouse_;
    case Kind::PadButton: return &pad_;
    default: return nullptr;
  }
}

// True means the event is used up, also when it changed nothing; false keeps it for the next
// frame. ButtonsOf returns null for touches and release-all, so these branch off first.
bool Input::Apply(const Pending& e, std::set<Target>& blocked) {
  if (e.kind == Kind::Touch) return ApplyTouch(e, blocked);
  if (e.kind == Kind::ReleaseAll) return ApplyReleaseAll(blocked);
  return ApplyButton(*ButtonsOf(e.kind), e, blocked);
}

bool Input::ApplyButton(Buttons& b, const Pending& e, std::set<Target>&) {
  if (e.code < 0 || static_cast<size_t>(e.code) >= b.held.size()) return true;
  size_t i = static_cast<size_t>(e.code);
  if (e.down) {
    if (b.held[i]) return true;  // auto-repeat or a duplicate: nothing changes
    if (b.up[i]) return false;   // it went up this frame already
    b.held[i] = true;
    b.down[i] = true;
  } else {
    if (!b.held[i]) return true;
    if (b.down[i]) return false;
    b.held[i] = false;
    b.up[i] = true;
  }
  return true;
}

void Input::BeginTouches() {
  // An ended touch is shown for the frame it ended in and leaves here, which frees its finger id
  // for a new landing.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {0, 0};
  }
}

bool Input::ApplyTouch(const Pending& e, std::set<Target>&) {
  auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == e.code; });
  bool ended = it != touches_.end() && (it->phase == TouchPhase::Ended || it->phase == TouchPhase::Canceled);
  bool lifting = e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled;
  if (it == touches_.end()) {
    // A finger not yet known lands with its first event, even if that reports a move; a lift
    // without a landing is dropped.
    if (!lifting) touches_.push_back(Touch{e.code, e.position, {0, 0}, TouchPhase::Began});
    return true;
  }
  if (ended) return lifting;  // a new landing of this finger id waits for the next frame
  if (lifting && it->phase == TouchPhase::Began) return false;  // let Began show for one frame
  // Several moves in a frame add up: from x 0 to 3 to 5 gives 3 + 2 = 5. A finger that landed in
  // this frame follows along but keeps Began.
  it->deltaPosition += e.position - it->position;
  it->position = e.position;
  if (lifting) {
    it->phase = e.phase;
  } else if (it->phase == TouchPhase::Stationary && it->deltaPosition != Vec2(0, 0)) {
    it->phase = TouchPhase::Moved;
  }
  return true;
}

// Returns false if anything is still down, so the event runs again next frame. A key held since
// earlier goes up now; one pressed in this frame first shows its press. A key with older events
// waiting is left alone, so those keep their order.
bool Input::ApplyReleaseAll(std::set<Target>& blocked) {
  bool complete = true;
  for (Kind kind : {Kind::Key, Kind::MouseButton, Kind::PadButton}) {
    Buttons& b = *ButtonsOf(kind);
    for (size_t i = 0; i < b.held.size(); ++i) {
      if (!b.held[i]) continue;
      Pending up{kind, static_cast<int>(i), false};
      if (blocked.count({kind, up.code}) || !ApplyButton(b, up, blocked)) complete = false;
    }
  }
  for (Touch& t : touches_) {
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
    if (t.phase == TouchPhase::Began) {
      complete = false;
      continue;
    }
    t.phase = TouchPhase::Canceled;
  }
  // What could not be released in this frame is released in the next.
  return complete;
}

void Input::UpdateTilt(float dt) {
  if (hasSensor_) {
    acceleration_ = pendingSensor_;
    return;
  }
  Vec2 target{Axis(GetKey(KeyCode::E) || GetKey(KeyCode::Keypad6), GetKey(KeyCode::Q) || GetKey(KeyCode::Keypad4)),
              Axis(GetKey(KeyCode::Keypad8), GetKey(KeyCode::Keypad2))};
  float step = TILT_RATE * std::max(0.0f, dt);
  emulatedTilt_.x = MoveTowards(emulatedTilt_.x, target.x, step);
  emulatedTilt_.y = MoveTowards(emulatedTilt_.y, target.y, step);
  float x = std::clamp(emulatedTilt_.x + GetGamepadAxis(GamepadAxis::LeftX), -1.0f, 1.0f);
  float y = std::clamp(emulatedTilt_.y + GetGamepadAxis(GamepadAxis::LeftY), -1.0f, 1.0f);
  // Keep it a gravity vector of 1 g: the rest of the tilt points out of the back.
  acceleration_ = {x, y, -std::sqrt(std::max(0.0f, 1.0f - x * x - y * y))};
}

bool Input::GetKey(KeyCode key) const {
  int i = static_cast<int>(key);
  return i > 0 && i < KeyCodes::COUNT && keys_.held[static_cast<size_t>(i)];
}
bool Input::GetKeyDown(KeyCode key) const {
  int i = static_cast<int>(key);
  return i > 0 && i < KeyCodes::COUNT && keys_.down[static_cast<size_t>(i)];
}
bool Input::GetKeyUp(KeyCode key) const {
  int i = static_cast<int>(key);
  return i > 0 && i < KeyCodes::COUNT && keys_.up[static_cast<size_t>(i)];
}
bool Input::anyKey() const { return std::find(keys_.held.begin(), keys_.held.end(), true) != keys_.held.end(); }
bool Input::anyKeyDown() const { return std::find(keys_.down.begin(), keys_.down.end(), true) != keys_.down.end(); }

bool Input::GetMouseButton(int b) const { return b >= 0 && b < MOUSE_BUTTONS && mouse_.held[static_cast<size_t>(b)]; }
bool Input::GetMouseButtonDown(int b) const { return b >= 0 && b < MOUSE_BUTTONS && mouse_.down[static_cast<size_t>(b)]; }
bool Input::GetMouseButtonUp(int b) const { return b >= 0 && b < MOUSE_BUTTONS && mouse_.up[static_cast<size_t>(b)]; }

Touch Input::GetTouch(int index) const {
  if (index < 0 || index >= touchCount()) return Touch{-2, {0, 0}, {0, 0}, TouchPhase::Canceled};
  return touches_[static_cast<size_t>(index)];
}

// The pointer leads into touches_ and must not be kept past the next BeginFrame, which erases and
// adds entries.
const Touch* Input::FindTouch(int fingerId) const {
  for (const Touch& t : touches_)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

bool Input::GetGamepadButton(GamepadButton b) const { return pad_.held[static_cast<size_t>(b)]; }
bool Input::GetGamepadButtonDown(GamepadButton b) const { return pad_.down[static_cast<size_t>(b)]; }
bool Input::GetGamepadButtonUp(GamepadButton b) const { return pad_.up[static_cast<size_t>(b)]; }

float Input::GetGamepadAxis(GamepadAxis a) const {
  float v = padAxes_[static_cast<size_t>(a)];
  float m = std::fabs(v);
  if (m < GAMEPAD_DEAD_ZONE) return 0.0f;
  // Rescaled so that the output starts at 0 at the edge of the dead zone and still reaches 1. If
  // the dead zone were 0.2, an input of 0.6 would give 0.4 / 0.8 = 0.5.
  return std::copysign(std::min(1.0f, (m - GAMEPAD_DEAD_ZONE) / (1.0f - GAMEPAD_DEAD_ZONE)), v);
}

float Input::GetAxis(std::string_view name) const {
  if (name == "Mouse X") return mouseDelta_.x * MOUSE_AXIS_PER_PIXEL;
  if (name == "Mouse Y") return mouseDelta_.y * MOUSE_AXIS_PER_PIXEL;
  if (name == "Mouse ScrollWheel") return scroll_ * SCROLL_AXIS_PER_NOTCH;
  if (name == "Horizontal") {
    float keys = Axis(GetKey(KeyCode::RightArrow) || GetKey(KeyCode::D), GetKey(KeyCode::LeftArrow) || GetKey(KeyCode::A));
    return std::clamp(keys + GetGamepadAxis(GamepadAxis::LeftX), -1.0f, 1.0f);
  }
  if (name == "Vertical") {
    float keys = Axis(GetKey(KeyCode::UpArrow) || GetKey(KeyCode::W), GetKey(KeyCode::DownArrow) || GetKey(KeyCode::S));
    return std::clamp(keys + GetGamepadAxis(GamepadAxis::LeftY), -1.0f, 1.0f);
  }
  // insert reports true for a new name only, so a wrong name asked for in each frame is logged
  // once.
  if (reportedAxes_.insert(std::string(name)).second) Log::Warning("Input: no axis named '" + std::string(name) + "'");
  return 0.0f;
}

void Input::SetScreenSize(int width, int height) {
  screenWidth_ = std::max(1, width);
  screenHeight_ = std::max(1, height);
}

void Input::InjectKey(KeyCode key, bool down) {
  if (KeyCodes::IsValid(key)) queue_.push_back({Kind::Key, static_cast<int>(key), down});
}

void Input::InjectTouch(int fingerId, float x, float y, TouchPhase phase) {
  queue_.push_back({Kind::Touch, fingerId, false, phase, {x, y}});
}

void Input::InjectMouseMove(float x, float y) {
  // Steps add up while the position is replaced: going from 10 to 14 to 11 within a frame leaves a
  // delta of 1 and the position 11.
  Vec2 p{x, y};
  // The first position ever reported is where the pointer already was, not a move.
  if (mouseKnown_) pendingMouseDelta_ += p - pendingMousePosition_;
  mouseKnown_ = true;
  pendingMousePosition_ = p;
  if (pendingLeftHeld_) queue_.push_back({Kind::Touch, MOUSE_FINGER_ID, false, TouchPhase::Moved, p});
}

void Input::InjectMouseDelta(float dx, float dy) { pendingMouseDelta_ += Vec2(dx, dy); }

void Input::InjectMouseButton(int button, bool down) {
  if (button < 0 || button >= MOUSE_BUTTONS) return;
  queue_.push_back({Kind::MouseButton, button, down});
  // pendingLeftHeld_ follows what was injected, not what a frame has applied, so a repeated press
  // adds no second landing.
  if (button != 0 || down == pendingLeftHeld_) return;
  pendingLeftHeld_ = down;
  queue_.push_back({Kind::Touch, MOUSE_FINGER_ID, false, down ? TouchPhase::Began : TouchPhase::Ended,
                    pendingMousePosition_});
}

void Input::InjectMouseWheel(float notches) { pendingScroll_ += notches; }

void Input::InjectGamepadConnected(bool connected) {
  pendingPadConnected_ = connected;
  // Otherwise the last stick position would go on being read after the pad is gone.
  if (!connected) pendingPadAxes_.fill(0.0f);
}

void Input::InjectGamepadButton(GamepadButton button, bool down) {
  if (button == GamepadButton::Count) return;
  queue_.push_back({Kind::PadButton, static_cast<int>(button), down});
}

void Input::InjectGamepadAxis(GamepadAxis axis, float value) {
  if (axis == GamepadAxis::Count) return;
  pendingPadAxes_[static_cast<size_t>(axis)] = std::clamp(value, -1.0f, 1.0f);
}

void Input::InjectAcceleration(Vec3 g) {
  pendingSensor_ = g;
  pendingHasSensor_ = true;
}

void Input::InjectFocusLost() {
  // Goes through the queue, so events injected earlier have their turn first. Clearing the flag
  // stops mouse moves from feeding the finger that is about to be cancelled.
  queue_.push_back({Kind::ReleaseAll, 0});
  pendingLeftHeld_ = false;
}

}  // namespace engine
