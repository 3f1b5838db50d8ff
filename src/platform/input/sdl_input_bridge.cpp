/*
 * Translates SDL events into injections on the Input it was given, converting positions, key codes
 * and device ids on the way. HandleEvent sorts events by type and passes mouse, finger, controller
 * and window events to their own handlers. The finger map lasts across events, so a finger keeps
 * its small id from landing to lifting, and losing focus or entering the background empties it.
 * Accelerometer readings pass only after OpenDevices has opened the sensor, and they are turned by
 * the last known display orientation.
 */
#include "platform/input/sdl_input_bridge.h"

#include <algorithm>
#include <string>

#include "platform/core/log.h"

namespace engine {

namespace {

constexpr float AXIS_MAX = 32767.0f;

struct KeyPair {
  SDL_Keycode sym;
  KeyCode key;
};

// Keys outside the letter, digit and F-key runs, which TranslateKey computes instead. Two SDL
// codes may share one key, as Escape and the back key do.
constexpr KeyPair KEYS[] = {
    {SDLK_RETURN, KeyCode::Return},       {SDLK_ESCAPE, KeyCode::Escape},
    {SDLK_AC_BACK, KeyCode::Escape},      {SDLK_BACKSPACE, KeyCode::Backspace},
    {SDLK_TAB, KeyCode::Tab},             {SDLK_SPACE, KeyCode::Space},
    {SDLK_DELETE, KeyCode::Delete},       {SDLK_UP, KeyCode::UpArrow},
    {SDLK_DOWN, KeyCode::DownArrow},      {SDLK_LEFT, KeyCode::LeftArrow},
    {SDLK_RIGHT, KeyCode::RightArrow},    {SDLK_LCTRL, KeyCode::LeftControl},
    {SDLK_RCTRL, KeyCode::RightControl},  {SDLK_LSHIFT, KeyCode::LeftShift},
    {SDLK_RSHIFT, KeyCode::RightShift},   {SDLK_LALT, KeyCode::LeftAlt},
    {SDLK_RALT, KeyCode::RightAlt},       {SDLK_KP_0, KeyCode::Keypad0},
    {SDLK_KP_1, KeyCode::Keypad1},        {SDLK_KP_2, KeyCode::Keypad2},
    {SDLK_KP_3, KeyCode::Keypad3},        {SDLK_KP_4, KeyCode::Keypad4},
    {SDLK_KP_5, KeyCode::Keypad5},        {SDLK_KP_6, KeyCode::Keypad6},
    {SDLK_KP_7, KeyCode::Keypad7},        {SDLK_KP_8, KeyCode::Keypad8},
    {SDLK_KP_9, KeyCode::Keypad9},        {SDLK_KP_PLUS, KeyCode::KeypadPlus},
    {SDLK_KP_MINUS, KeyCode::KeypadMinus}, {SDLK_KP_ENTER, KeyCode::KeypadEnter},
    {SDLK_HOME, KeyCode::Home},           {SDLK_END, KeyCode::End},
    {SDLK_PAGEUP, KeyCode::PageUp},       {SDLK_PAGEDOWN, KeyCode::PageDown},
    {SDLK_INSERT, KeyCode::Insert},
};

GamepadButton PadButton(Uint8 b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return GamepadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return GamepadButton::B;
    case SDL_CONTROLLER_BUTTON_X: return GamepadButton::X;
    case SDL_CONTROLLER_BUTTON_Y: return GamepadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK: return GamepadButton::Back;
    case SDL_CONTROLLER_BUTTON_GUIDE: return GamepadButton::Guide;
    case SDL_CONTROLLER_BUTTON_START: return GamepadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return GamepadButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return GamepadButton::RightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return GamepadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return GamepadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return GamepadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return GamepadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return GamepadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return GamepadButton::DpadRight;
    // Count stands for a button the game has no name for.
    default: return GamepadButton::Count;
  }
}

}  // namespace

SdlInputBridge::SdlInputBridge(Input& input) : input_(input) {}

SdlInputBridge::~SdlInputBridge() { CloseDevices(); }

bool SdlInputBridge::OpenDevices() {
  // A repeated call must not start the subsystems again, because SDL counts the starts and
  // CloseDevices gives back just one.
  if (subsystemsStarted_) return true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) != 0) {
    Log::Warning(std::string("Input: no gamepad or sensor support: ") + SDL_GetError());
    return false;
  }
  subsystemsStarted_ = true;
  // Pads already plugged in arrive as device-added events.
  for (int i = 0; i < SDL_NumSensors(); ++i) {
    if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
    accelerometer_ = SDL_SensorOpen(i);
    if (accelerometer_) {
      // Sensor events carry the instance id, not the device index used to open the sensor, so the
      // id is kept for comparing. If opening fails, the loop tries the next accelerometer.
      accelerometerId_ = SDL_SensorGetInstanceID(accelerometer_);
      break;
    }
  }
  // Display events report changes only, so the starting orientation has to be asked for.
  orientation_ = SDL_GetDisplayOrientation(0);
  return true;
}

// Handles are closed before the subsystems that own them are stopped. All fields return to their
// initial values, so the destructor can run this again after an explicit call without closing
// anything twice.
void SdlInputBridge::CloseDevices() {
  for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
  pads_.clear();
  if (accelerometer_) SDL_SensorClose(accelerometer_);
  accelerometer_ = nullptr;
  accelerometerId_ = -1;
  if (subsystemsStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
  subsystemsStarted_ = false;
}

KeyCode SdlInputBridge::TranslateKey(SDL_Keycode sym, SDL_Scancode scancode) {
  // Checked before the key symbol, so the back key gives Escape whatever symbol comes with it.
  if (scancode == SDL_SCANCODE_AC_BACK) return KeyCode::Escape;
  // Both enums keep letters in order without gaps, so the distance from the first carries over:
  // SDLK_c is 2 past SDLK_a and gives 97 + 2 = 99, KeyCode::C. Digits and F keys work the same
  // way.
  if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sym - SDLK_a));
  if (sym >= SDLK_0 && sym <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (sym - SDLK_0));
  if (sym >= SDLK_F1 && sym <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sym - SDLK_F1));
  for (const auto& k : KEYS)
    if (k.sym == sym) return k.key;
  return KeyCode::None;
}

Vec3 SdlInputBridge::ToScreenAcceleration(const float v[3], SDL_DisplayOrientation orientation) {
  // SDL reports the push that holds the phone up (+1 g away from the earth) on the
  // device's own axes; the game wants gravity itself, on the screen's axes.
  Vec3 d = Vec3(v[0], v[1], v[2]) * (-1.0f / SDL_STANDARD_GRAVITY);
  // Device axes are fixed to the phone's portrait shape, so the x and y parts are turned to match
  // the picture. Held upright with the right edge up, the sensor reads about (9.8, 0, 0), d is
  // (-1, 0, 0) and the result is (0, -1, 0), gravity down the screen. The z axis leaves the screen
  // either way. Portrait and unknown orientations need no turn.
  switch (orientation) {
    case SDL_ORIENTATION_LANDSCAPE: return {-d.y, d.x, d.z};         // right edge up
    case SDL_ORIENTATION_LANDSCAPE_FLIPPED: return {d.y, -d.x, d.z};  // left edge up
    case SDL_ORIENTATION_PORTRAIT_FLIPPED: return {-d.x, -d.y, d.z};
    default: return d;
  }
}

Vec2 SdlInputBridge::FromWindow(Uint32 windowId, int x, int y) const {
  // SDL reports the mouse in window points; the screen size is in drawable pixels,
  // which differ on high-density displays.
  float sx = 1, sy = 1;
  int w = 0, h = 0;
  // Window id 0 or an unknown window leaves the size at zero and the scale at 1, which is how
  // hand-made events pass through without a window.
  if (SDL_Window* win = windowId ? SDL_GetWindowFromID(windowId) : nullptr) SDL_GetWindowSize(win, &w, &h);
  if (w > 0 && h > 0) {
    sx = static_cast<float>(input_.screenWidth()) / static_cast<float>(w);
    sy = static_cast<float>(input_.screenHeight()) / static_cast<float>(h);
  }
  // SDL counts y down from the top, so it is subtracted from the top row. With a 640x360 window on
  // a 1280x720 screen the scale is 2, and (100, 50) becomes (200, 719 - 100) = (200, 619).
  return {static_cast<float>(x) * sx, static_cast<float>(input_.screenHeight() - 1) - static_cast<float>(y) * sy};
}

void SdlInputBridge::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat sends more key-downs for a key that is already held; just the real press and
      // release count.
      if (e.key.repeat) return;
      KeyCode k = TranslateKey(e.key.keysym.sym, e.key.keysym.scancode);
      if (k != KeyCode::None) input_.InjectKey(k, e.type == SDL_KEYDOWN);
      return;
    }
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL: HandleMouse(e); return;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: HandleFinger(e); return;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION: HandleController(e); return;
    case SDL_SENSORUPDATE:
      // Without an opened accelerometer, or for another sensor's id, the reading is dropped and
      // does not switch Input away from the emulated tilt.
      if (accelerometer_ && e.sensor.which == accelerometerId_)
        input_.InjectAcceleration(ToScreenAcceleration(e.sensor.data, orientation_));
      return;
    case SDL_DISPLAYEVENT:
      if (e.display.event == SDL_DISPLAYEVENT_ORIENTATION)
        orientation_ = static_cast<SDL_DisplayOrientation>(e.display.data1);
      return;
    case SDL_WINDOWEVENT: HandleWindow(e); return;
    case SDL_APP_WILLENTERBACKGROUND: ReleaseEverything(); return;
    default: return;
  }
}

void SdlInputBridge::HandleMouse(const SDL_Event& e) {
  if (e.type == SDL_MOUSEMOTION) {
    // Motion made up from a finger passes on its movement but no position, so it cannot drag the
    // mouse finger along. The y part changes sign because SDL's y grows downwards.
    if (e.motion.which == SDL_TOUCH_MOUSEID) {
      input_.InjectMouseDelta(static_cast<float>(e.motion.xrel), static_cast<float>(-e.motion.yrel));
      return;
    }
    Vec2 p = FromWindow(e.motion.windowID, e.motion.x, e.motion.y);
    input_.InjectMouseMove(p.x, p.y);
    return;
  }
  if (e.type == SDL_MOUSEWHEEL) {
    if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
    float notches = e.wheel.preciseY;
    // With flipped scrolling SDL reports the opposite sign, so negating it keeps up positive.
    if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
    input_.InjectMouseWheel(notches);
    return;
  }
  if (e.button.which == SDL_TOUCH_MOUSEID) return;
  // SDL orders the buttons left, middle, right, while Input wants 0 left, 1 right, 2 middle. Extra
  // buttons become -1 and are dropped.
  int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1
             : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
  if (button < 0) return;
  Vec2 p = FromWindow(e.button.windowID, e.button.x, e.button.y);
  // The move goes in before the button, so a press lands where the click happened even if no
  // motion event came first.
  input_.InjectMouseMove(p.x, p.y);
  input_.InjectMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN);
}

// The key pairs device and finger, since two touch devices may use the same finger id. An unknown
// finger gets a new small id if `allocate` is set, otherwise -1.
int SdlInputBridge::FingerId(SDL_TouchID touch, SDL_FingerID finger, bool allocate) {
  auto key = std::make_pair(touch, finger);
  auto it = fingers_.find(key);
  if (it != fingers_.end()) return it->second;
  if (!allocate) return -1;
  // Takes the lowest id not in use: with 0 and 2 down, the next finger gets 1.
  int id = 0;
  while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == id; })) ++id;
  fingers_[key] = id;
  return id;
}

void SdlInputBridge::HandleFinger(const SDL_Event& e) {
  const SDL_TouchFingerEvent& f = e.tfinger;
  // Touches made up from the mouse are skipped, because Input already turns the held left button
  // into a finger.
  if (f.touchId == SDL_MOUSE_TOUCHID) return;
  bool up = e.type == SDL_FINGERUP;
  // A lift never allocates, so one for an unknown finger is ignored below. A motion does, so a
  // finger still down after the map was emptied is picked up again when it moves.
  int id = FingerId(f.touchId, f.fingerId, !up);
  if (id < 0) return;
  // SDL gives finger positions as fractions of the window from the top-left. They are scaled to
  // the last pixel, not the size, so 1.0 stays on screen: at width 1280 it gives 1279. For y, 0.25
  // at height 720 gives 0.75 x 719 = 539.25.
  float x = std::clamp(f.x, 0.0f, 1.0f) * static_cast<float>(input_.screenWidth() - 1);
  float y = (1.0f - std::clamp(f.y, 0.0f, 1.0f)) * static_cast<float>(input_.screenHeight() - 1);
  TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began : up ? TouchPhase::Ended : TouchPhase::Moved;
  input_.InjectTouch(id, x, y, phase);
  // The id is freed after the lift has been injected under it, ready for the next finger that
  // lands.
  if (up) fingers_.erase({f.touchId, f.fingerId});
}

void SdlInputBridge::HandleController(const SDL_Event& e) {
  if (e.type == SDL_CONTROLLERDEVICEADDED) {
    // For an added device `which` is a device index, but for a removed one it is an instance id,
    // hence the different lookup below. A pad that fails to open is not stored and does not count
    // as connected.
    if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) pads_.push_back(pad);
    input_.InjectGamepadConnected(!pads_.empty());
    return;
  }
  if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
    std::erase_if(pads_, [&](SDL_GameController* pad) {
      if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) != e.cdevice.which) return false;
      SDL_GameControllerClose(pad);
      return true;
    });
    // With two pads, unplugging one still reports connected; it turns false when the last one
    // goes.
    input_.InjectGamepadConnected(!pads_.empty());
    return;
  }
  if (e.type == SDL_CONTROLLERAXISMOTION) {
    // SDL's range is lopsided: -32768 / 32767 falls just below -1, so it is clamped, while 32767
    // gives exactly 1.
    float v = std::max(-1.0f, static_cast<float>(e.caxis.value) / AXIS_MAX);
    switch (e.caxis.axis) {
      case SDL_CONTROLLER_AXIS_LEFTX: input_.InjectGamepadAxis(GamepadAxis::LeftX, v); break;
      case SDL_CONTROLLER_AXIS_LEFTY: input_.InjectGamepadAxis(GamepadAxis::LeftY, -v); break;  // SDL's +Y is down
      case SDL_CONTROLLER_AXIS_RIGHTX: input_.InjectGamepadAxis(GamepadAxis::RightX, v); break;
      case SDL_CONTROLLER_AXIS_RIGHTY: input_.InjectGamepadAxis(GamepadAxis::RightY, -v); break;
      case SDL_CONTROLLER_AXIS_TRIGGERLEFT: input_.InjectGamepadAxis(GamepadAxis::LeftTrigger, v); break;
      case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: input_.InjectGamepadAxis(GamepadAxis::RightTrigger, v); break;
      default: break;
    }
    return;
  }
  // HandleEvent sends just five controller event types here, so what remains is a button going
  // down or up.
  GamepadButton b = PadButton(e.cbutton.button);
  input_.InjectGamepadButton(b, e.type == SDL_CONTROLLERBUTTONDOWN);
}

void SdlInputBridge::HandleWindow(const SDL_Event& e) {
  switch (e.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
      // Screen positions are in drawable pixels (see FromWindow).
      int w = 0, h = 0;
      if (SDL_Window* win = SDL_GetWindowFromID(e.window.windowID)) SDL_GL_GetDrawableSize(win, &w, &h);
      // Without a window to ask, or with an empty drawable size, the size carried by the event is
      // used.
      if (w <= 0 || h <= 0) w = e.window.data1, h = e.window.data2;
      input_.SetScreenSize(w, h);
      break;
    }
    case SDL_WINDOWEVENT_FOCUS_LOST: ReleaseEverything(); break;
    default: break;
  }
}

void SdlInputBridge::ReleaseEverything() {
  // Forgetting the fingers matches Input canceling them. A later lift of a forgotten finger finds
  // no id and is dropped, and new ids start from 0 again.
  fingers_.clear();
  input_.InjectFocusLost();
}

}  // namespace engine
