#pragma once
#include <array>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/math.h"
#include "platform/input/input_types.h"
#include "platform/input/key_code.h"

namespace engine {

class Engine;
class Time;

// What the player is doing with keys, fingers, mouse, gamepad and tilt, as seen by one
// frame. Everything that happens between two frames (SDL events through
// SdlInputBridge, a test, the scripted-input player) is injected, queued and applied
// at the start of the next frame by OnFrameBegin, so every component of a frame sees
// the same state and a "went down" or "went up" flag lasts exactly one frame.
// If a key (or finger, or button) changes twice between two frames, the second change
// waits for the following frame: a tap is seen as down in one frame and up in the next.
//
// Coordinates: see input_types.h (pixels from the bottom-left of the window).
//
// The mouse acts as one finger: while its left button is held it is a Touch with
// fingerId MOUSE_FINGER_ID at the mouse position.
//
// Accelerometer: readings are in g, with gravity pointing down the screen's -Y when the
// phone is held upright in landscape and toward -Z when it lies flat face up (0, 0, -1).
// Where the device has a sensor its readings are injected with InjectAcceleration.
// Without one (desktop) the tilt is emulated: Q / E or keypad 4 / 6 tilt left / right
// (x toward -1 / +1, easing in at TILT_RATE per second), keypad 8 / 2 tilt forward /
// back (y), and the gamepad's left stick adds its position directly.
//
// Named axes for GetAxis:
//   "Mouse X", "Mouse Y"   mouse movement this frame x MOUSE_AXIS_PER_PIXEL (also the
//                          motion a phone reports for its first finger)
//   "Mouse ScrollWheel"    wheel notches this frame x SCROLL_AXIS_PER_NOTCH (up is +)
//   "Horizontal"           arrows / A-D and the left stick, -1..1
//   "Vertical"             arrows / W-S and the left stick, -1..1
class Input : public EngineSystem {
 public:
  static constexpr int MOUSE_FINGER_ID = -1;
  static constexpr int MOUSE_BUTTONS = 3;  // 0 left, 1 right, 2 middle
  static constexpr float MOUSE_AXIS_PER_PIXEL = 0.1f;
  static constexpr float SCROLL_AXIS_PER_NOTCH = 0.1f;
  static constexpr float TILT_RATE = 4.0f;
  static constexpr float GAMEPAD_DEAD_ZONE = 0.15f;
  // Input runs before every other system at the start of a frame.
  static constexpr int ORDER = -1000;

  // `clock` gives the real frame time for the emulated tilt; null in tests that call
  // BeginFrame themselves.
  explicit Input(const Time* clock = nullptr);
  // The engine's input system; an engine without one gets one (fed by nothing but
  // injections), so game code can always ask.
  static Input& Of(Engine& engine);

  int order() const override { return ORDER; }
  void OnFrameBegin() override;
  // Applies what was injected since the last frame. `realDeltaSeconds` eases the tilt.
  void BeginFrame(float realDeltaSeconds);
  // Forgets every state and queued event.
  void Reset();

  // Keys.
  bool GetKey(KeyCode key) const;
  bool GetKeyDown(KeyCode key) const;
  bool GetKeyUp(KeyCode key) const;
  bool anyKey() const;
  bool anyKeyDown() const;

  // Mouse.
  Vec2 mousePosition() const { return mousePosition_; }
  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;

  // Fingers, in the order they landed (the mouse finger among them).
  int touchCount() const { return static_cast<int>(touches_.size()); }
  // Index 0..touchCount()-1; out of range gives a Canceled touch with id -2.
  Touch GetTouch(int index) const;
  const std::vector<Touch>& touches() const { return touches_; }
  // The touch with this finger id, or null.
  const Touch* FindTouch(int fingerId) const;

  // Gamepad (every connected pad counts as the one gamepad).
  bool gamepadConnected() const { return padConnected_; }
  bool GetGamepadButton(GamepadButton b) const;
  bool GetGamepadButtonDown(GamepadButton b) const;
  bool GetGamepadButtonUp(GamepadButton b) const;
  // With the dead zone applied and the rest rescaled to 0..1.
  float GetGamepadAxis(GamepadAxis a) const;

  Vec3 acceleration() const { return acceleration_; }
  bool accelerometerIsSensor() const { return hasSensor_; }

  // A named axis (list above). Unknown names read 0 and are reported once.
  float GetAxis(std::string_view name) const;

  void SetScreenSize(int width, int height);
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }

  // Injection: the SDL bridge, tests and scripted input all come through here.
  void InjectKey(KeyCode key, bool down);
  // Finger `fingerId` (>= 0) at (x, y). Began puts it down, Moved moves it, Ended lifts
  // it, Canceled drops it (the system took it away). A Moved for an unknown finger puts
  // it down; an Ended for an unknown finger is ignored.
  void InjectTouch(int fingerId, float x, float y, TouchPhase phase);
  // The mouse moved to (x, y); the move feeds "Mouse X"/"Mouse Y" and the mouse finger.
  void InjectMouseMove(float x, float y);
  // Pointer motion with no position of its own (the phone's first finger).
  void InjectMouseDelta(float dx, float dy);
  void InjectMouseButton(int button, bool down);
  void InjectMouseWheel(float notches);
  void InjectGamepadConnected(bool connected);
  void InjectGamepadButton(GamepadButton button, bool down);
  void InjectGamepadAxis(GamepadAxis axis, float value);
  // A reading of the device's accelerometer in g; from then on tilt comes from the
  // sensor instead of the keys.
  void InjectAcceleration(Vec3 g);
  // The window lost focus: held keys and buttons go up, fingers are canceled.
  void InjectFocusLost();

 private:
  enum class Kind { Key, MouseButton, PadButton, Touch, ReleaseAll };
  struct Pending {
    Kind kind;
    int code = 0;  // key code, button index, finger id
    bool down = false;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position{0, 0};
  };
  struct Buttons {
    std::vector<bool> held, down, up;
    explicit Buttons(size_t n) : held(n), down(n), up(n) {}
    void ClearEdges();
  };
  using Target = std::pair<Kind, int>;

  // Returns false when the event must wait for the next frame.
  bool Apply(const Pending& e, std::set<Target>& changed);
  bool ApplyButton(Buttons& b, const Pending& e, std::set<Target>& changed);
  bool ApplyTouch(const Pending& e, std::set<Target>& changed);
  bool ApplyReleaseAll(std::set<Target>& changed);
  void BeginTouches();
  void UpdateTilt(float dt);
  Buttons* ButtonsOf(Kind kind);

  const Time* clock_;
  std::vector<Pending> queue_;
  Buttons keys_{KeyCodes::COUNT};
  Buttons mouse_{MOUSE_BUTTONS};
  Buttons pad_{static_cast<size_t>(GamepadButton::Count)};
  std::vector<Touch> touches_;
  std::vector<int> beganThisFrame_;

  Vec2 mousePosition_{0, 0};
  Vec2 pendingMousePosition_{0, 0};
  Vec2 mouseDelta_{0, 0}, pendingMouseDelta_{0, 0};
  float scroll_ = 0, pendingScroll_ = 0;
  bool pendingLeftHeld_ = false;  // as injected, to drive the mouse finger
  bool mouseKnown_ = false;

  bool padConnected_ = false, pendingPadConnected_ = false;
  std::array<float, static_cast<size_t>(GamepadAxis::Count)> padAxes_{}, pendingPadAxes_{};

  Vec3 acceleration_{0, 0, -1};
  Vec3 pendingSensor_{0, 0, -1};
  bool hasSensor_ = false, pendingHasSensor_ = false;
  Vec2 emulatedTilt_{0, 0};

  int screenWidth_ = 1280, screenHeight_ = 720;
  mutable std::set<std::string, std::less<>> reportedAxes_;
};

}  // namespace engine
