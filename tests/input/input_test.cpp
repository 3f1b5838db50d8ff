// Input as seen frame by frame; events are injected the way the SDL bridge, tests and
// scripted input deliver them, and BeginFrame stands for the engine's frame start.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/input/input.h"

using namespace engine;

namespace {

// Default step for tests where elapsed time plays no part; the tilt test passes its own steps
// because easing depends on dt.
constexpr float FRAME = 1.0f / 60.0f;

class InputTest : public ::testing::Test {
 protected:
  // The Inject calls only queue events; BeginFrame applies them and clears the one-frame flags, so
  // each check needs a Frame() between the injection and the expectation.
  void Frame(float dt = FRAME) { input.BeginFrame(dt); }
  Input input;
};

// One Input serves the whole key list, so each pass must leave every key released, or anyKey() and
// anyKeyDown() would report a leftover from the key before.
TEST_F(InputTest, KeyDownAndUpLastExactlyOneFrame) {
  const KeyCode keys[] = {KeyCode::Return,    KeyCode::Escape,      KeyCode::LeftControl, KeyCode::RightControl,
                          KeyCode::UpArrow,   KeyCode::DownArrow,   KeyCode::LeftArrow,   KeyCode::RightArrow,
                          KeyCode::A,         KeyCode::Z,           KeyCode::Space,       KeyCode::Alpha0,
                          KeyCode::Alpha9,    KeyCode::Keypad4};
  for (KeyCode k : keys) {
    SCOPED_TRACE(KeyCodes::Name(k));
    input.InjectKey(k, true);
    EXPECT_FALSE(input.GetKey(k)) << "nothing changes before the frame starts";
    Frame();
    EXPECT_TRUE(input.GetKey(k));
    EXPECT_TRUE(input.GetKeyDown(k));
    EXPECT_TRUE(input.anyKeyDown());
    // A second press of a key that is already held must not count as a new edge: GetKey stays true
    // while GetKeyDown falls back to false.
    input.InjectKey(k, true);  // auto-repeat
    Frame();
    EXPECT_TRUE(input.GetKey(k));
    EXPECT_FALSE(input.GetKeyDown(k));
    input.InjectKey(k, false);
    Frame();
    EXPECT_FALSE(input.GetKey(k));
    EXPECT_TRUE(input.GetKeyUp(k));
    // GetKeyUp needs a frame of its own to clear. With nothing queued, this frame also leaves the
    // input idle for the next key in the list.
    Frame();
    EXPECT_FALSE(input.GetKeyUp(k));
    EXPECT_FALSE(input.anyKey());
  }
}

// A key changes state at most once per frame, and whatever is left in its queue waits. The three
// Escape events therefore take three frames, down, up and down again, and no tap is lost to a slow
// frame.
TEST_F(InputTest, KeyTappedBetweenTwoFramesIsDownInOneAndUpInTheNext) {
  input.InjectKey(KeyCode::Escape, true);
  input.InjectKey(KeyCode::Escape, false);
  input.InjectKey(KeyCode::Escape, true);
  input.InjectKey(KeyCode::Return, true);  // another key is not held back
  Frame();
  EXPECT_TRUE(input.GetKeyDown(KeyCode::Escape));
  EXPECT_FALSE(input.GetKeyUp(KeyCode::Escape));
  EXPECT_TRUE(input.GetKeyDown(KeyCode::Return));
  Frame();
  EXPECT_TRUE(input.GetKeyUp(KeyCode::Escape));
  EXPECT_FALSE(input.GetKey(KeyCode::Escape));
  Frame();
  EXPECT_TRUE(input.GetKeyDown(KeyCode::Escape));
  // The queue is empty now and the last event was a press, so Escape stays held without a fresh
  // down flag.
  Frame();
  EXPECT_FALSE(input.GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(input.GetKey(KeyCode::Escape));
}

// Follows two fingers from Began to removal. Touches are read by index here, which works because
// finger 0 stays ahead of finger 1 for as long as both exist.
TEST_F(InputTest, TwoFingersAtOnceWithTheirPhases) {
  input.InjectTouch(0, 100, 100, TouchPhase::Began);
  input.InjectTouch(1, 500, 300, TouchPhase::Began);
  Frame();
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.GetTouch(0).fingerId, 0);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(input.GetTouch(1).fingerId, 1);
  EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Began);
  EXPECT_EQ(input.GetTouch(1).position, Vec2(500, 300));

  // A finger without new events stays in the list and turns Stationary, so Began also lasts
  // exactly one frame.
  Frame();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Stationary);

  // The delta runs from the position of the last frame to the newest one: (100,100) to (130,90)
  // gives (30,-10), and the stop at (110,95) only adds to the sum.
  input.InjectTouch(0, 110, 95, TouchPhase::Moved);
  input.InjectTouch(0, 130, 90, TouchPhase::Moved);
  // An ended finger is still listed in the frame that reports it, which is why index 1 can be read
  // below.
  input.InjectTouch(1, 500, 300, TouchPhase::Ended);
  Frame();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(input.GetTouch(0).deltaPosition, Vec2(30, -10)) << "moves within a frame add up";
  EXPECT_EQ(input.GetTouch(0).position, Vec2(130, 90));
  EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Ended);

  // Canceled at the place where the finger already was, so the delta must be zero and not a repeat
  // of the last frame's (30,-10).
  input.InjectTouch(0, 130, 90, TouchPhase::Canceled);
  Frame();
  ASSERT_EQ(input.touchCount(), 1) << "an ended finger is gone the frame after";
  EXPECT_EQ(input.GetTouch(0).fingerId, 0);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Canceled);
  EXPECT_EQ(input.GetTouch(0).deltaPosition, Vec2(0, 0));
  Frame();
  EXPECT_EQ(input.touchCount(), 0);
  // Asking for an index beyond the list gives back a placeholder touch, marked by the finger id
  // -2, instead of failing.
  EXPECT_EQ(input.GetTouch(0).fingerId, -2) << "out of range";
}

// All three events carry id 0 and arrive before one frame. They are spread over three frames, so
// the tap shows Began at (10,20) and Ended at (12,20), and the next finger starts only after that.
TEST_F(InputTest, TapWithinOneFrameAndReusedFingerIdAreNotLost) {
  input.InjectTouch(0, 10, 20, TouchPhase::Began);
  input.InjectTouch(0, 12, 20, TouchPhase::Ended);
  input.InjectTouch(0, 300, 200, TouchPhase::Began);  // the next finger gets the same id
  Frame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(input.GetTouch(0).position, Vec2(10, 20));
  Frame();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(input.GetTouch(0).position, Vec2(12, 20));
  Frame();
  // The ended touch leaves in the same frame in which its successor begins, so there is one touch
  // with id 0 and never two.
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(input.GetTouch(0).position, Vec2(300, 200));
}

// The left button turns the mouse into a touch with MOUSE_FINGER_ID, placed at the last known
// mouse position; game code can then read touches alone.
TEST_F(InputTest, MouseActsAsOneFinger) {
  input.InjectMouseMove(40, 50);
  Frame();
  EXPECT_EQ(input.touchCount(), 0) << "hovering is no touch";
  EXPECT_EQ(input.mousePosition(), Vec2(40, 50));

  input.InjectMouseButton(1, true);  // the right button is no finger
  input.InjectMouseButton(0, true);
  Frame();
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_TRUE(input.GetMouseButton(1));
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).fingerId, Input::MOUSE_FINGER_ID);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(input.GetTouch(0).position, Vec2(40, 50));

  // With the button held, a mouse move is a finger move: (40,50) to (60,45) gives the delta
  // (20,-5).
  input.InjectMouseMove(60, 45);
  Frame();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(input.GetTouch(0).deltaPosition, Vec2(20, -5));

  input.InjectTouch(0, 200, 200, TouchPhase::Began);  // a real finger too
  input.InjectMouseButton(0, false);
  Frame();
  // The touches are looked up by finger id below, so the test does not depend on whether the mouse
  // or the real finger comes first in the list.
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.FindTouch(Input::MOUSE_FINGER_ID)->phase, TouchPhase::Ended);
  EXPECT_EQ(input.FindTouch(0)->phase, TouchPhase::Began);
  EXPECT_TRUE(input.GetMouseButtonUp(0));
}

// Mouse axes hold the movement summed up during one frame and fall back to zero in the next,
// unlike the key and stick axes, which last as long as the input is held.
TEST_F(InputTest, NamedAxesLastOneFrame) {
  input.InjectMouseMove(100, 100);  // the first position is no movement
  Frame();
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 0.0f);

  // X adds up to 150 - 100 = 50 pixels. Y is 80 - 100 = -20 from the positions plus 4 from the
  // relative move, so -16: both kinds of mouse event feed the same axis.
  input.InjectMouseMove(130, 90);
  input.InjectMouseMove(150, 80);
  input.InjectMouseDelta(0, 4);
  input.InjectMouseWheel(2);
  Frame();
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 50 * Input::MOUSE_AXIS_PER_PIXEL);
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse Y"), -16 * Input::MOUSE_AXIS_PER_PIXEL) << "down is negative";
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse ScrollWheel"), 2 * Input::SCROLL_AXIS_PER_NOTCH);
  Frame();
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 0.0f);
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse Y"), 0.0f);
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse ScrollWheel"), 0.0f);

  input.InjectKey(KeyCode::LeftArrow, true);
  input.InjectKey(KeyCode::W, true);
  // Key and stick feed the same axis, and the result stays within -1 to 1: a plain sum would give
  // -1.5 here.
  input.InjectGamepadAxis(GamepadAxis::LeftX, -0.5f);  // already full left: stays -1
  Frame();
  EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), -1.0f);
  EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), 1.0f);

  // The capture has to exist before the first query. An unknown axis reads as 0 and is logged
  // once, not at every call, so a query made each frame does not flood the log.
  LogCapture log;
  EXPECT_FLOAT_EQ(input.GetAxis("Jump"), 0.0f);
  EXPECT_FLOAT_EQ(input.GetAxis("Jump"), 0.0f);
  EXPECT_EQ(log.CountContaining("no axis named 'Jump'"), 1);
}

// Losing the focus must let go of everything held, because the real release events may go
// elsewhere or come late.
TEST_F(InputTest, FocusLossReleasesKeysAndCancelsFingers) {
  input.InjectKey(KeyCode::UpArrow, true);
  input.InjectTouch(0, 5, 5, TouchPhase::Began);
  input.InjectMouseButton(0, true);
  input.InjectGamepadButton(GamepadButton::A, true);
  Frame();
  input.InjectFocusLost();
  Frame();
  EXPECT_TRUE(input.GetKeyUp(KeyCode::UpArrow));
  EXPECT_FALSE(input.GetKey(KeyCode::UpArrow));
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  EXPECT_TRUE(input.GetGamepadButtonUp(GamepadButton::A));
  // One touch is finger 0 and the other is the held mouse button. Both report Canceled and not
  // Ended, so game code can tell an interruption from a lifted finger.
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Canceled);
  EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Canceled);
  input.InjectMouseButton(0, false);  // the button's release arrives later: nothing more happens
  Frame();
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_FALSE(input.GetMouseButtonUp(0));

  // A key pressed in the same frame as the focus loss still shows its press first.
  input.InjectKey(KeyCode::Space, true);
  // The release made by the focus loss queues behind the press and obeys the one-change-per-frame
  // rule: down in the first frame, up in the second.
  input.InjectFocusLost();
  Frame();
  EXPECT_TRUE(input.GetKeyDown(KeyCode::Space));
  Frame();
  EXPECT_TRUE(input.GetKeyUp(KeyCode::Space));
}

// Goes through the tilt sources in turn: rest, keys, stick, then a sensor reading, which takes
// over.
TEST_F(InputTest, TiltIsEmulatedByKeysAndStickUntilASensorReports) {
  Frame();
  EXPECT_EQ(input.acceleration(), Vec3(0, 0, -1)) << "at rest the phone lies flat";
  input.InjectKey(KeyCode::Q, true);
  // Short enough to catch the tilt on its way. The expected value can only match while TILT_RATE *
  // 0.1 is no more than 1, that is, for a rate up to 10 per second.
  Frame(0.1f);
  EXPECT_NEAR(input.acceleration().x, -Input::TILT_RATE * 0.1f, 1e-5f) << "the tilt eases in";
  // Q has now been held for 0.6 s in all. At a steady rate the tilt reaches its limit of -1 only
  // if TILT_RATE is at least 1 / 0.6, about 1.67 per second.
  Frame(0.5f);
  EXPECT_FLOAT_EQ(input.acceleration().x, -1.0f);
  // The vector keeps length 1 as it tilts, so with x at -1 the z part has gone from -1 to about 0.
  EXPECT_NEAR(glm::length(input.acceleration()), 1.0f, 1e-5f);
  input.InjectKey(KeyCode::Q, false);
  // A full second without keys lets the key tilt ease out before the stick is tried.
  Frame(1.0f);
  input.InjectGamepadAxis(GamepadAxis::LeftX, 1.0f);
  // The stick gives the full tilt after a single frame of 1/60 s, so it is not eased in as the
  // keys are.
  Frame();
  EXPECT_FLOAT_EQ(input.acceleration().x, 1.0f);

  // The stick is still pushed fully right, so reading 0.25 afterwards proves that the sensor
  // replaces the emulation and is not added to it. The values come through unchanged, although
  // their length is about 0.98 and not 1.
  input.InjectAcceleration({0.25f, -0.9f, -0.3f});
  EXPECT_FALSE(input.accelerometerIsSensor());
  Frame();
  EXPECT_TRUE(input.accelerometerIsSensor());
  EXPECT_EQ(input.acceleration(), Vec3(0.25f, -0.9f, -0.3f)) << "the sensor wins over the stick";
}

// Axis values are judged after the dead zone: a small push of 0.1 reads as exactly 0, and a full
// trigger still reads as 1.
TEST_F(InputTest, GamepadButtonsForOneFrameAndStickDeadZone) {
  input.InjectGamepadConnected(true);
  input.InjectGamepadButton(GamepadButton::Start, true);
  input.InjectGamepadAxis(GamepadAxis::LeftX, 0.1f);
  input.InjectGamepadAxis(GamepadAxis::RightTrigger, 1.0f);
  // This value lies halfway between the edge of the dead zone and full push. Rescaling maps that
  // range onto 0 to 1, so the result is 0.5 whatever the constant is: for a zone of 0.2, say, the
  // input is 0.6 and (0.6 - 0.2) / 0.8 = 0.5. The sign is kept.
  input.InjectGamepadAxis(GamepadAxis::LeftY, -(Input::GAMEPAD_DEAD_ZONE + 1.0f) / 2);
  Frame();
  EXPECT_TRUE(input.gamepadConnected());
  EXPECT_TRUE(input.GetGamepadButtonDown(GamepadButton::Start));
  EXPECT_FLOAT_EQ(input.GetGamepadAxis(GamepadAxis::LeftX), 0.0f);
  EXPECT_FLOAT_EQ(input.GetGamepadAxis(GamepadAxis::RightTrigger), 1.0f);
  EXPECT_NEAR(input.GetGamepadAxis(GamepadAxis::LeftY), -0.5f, 1e-5f) << "rescaled past the dead zone";
  Frame();
  EXPECT_TRUE(input.GetGamepadButton(GamepadButton::Start));
  EXPECT_FALSE(input.GetGamepadButtonDown(GamepadButton::Start));
  // No axis event brings the trigger back to 0; the disconnect itself must clear it, or a pulled
  // pad would stay pressed.
  input.InjectGamepadConnected(false);
  Frame();
  EXPECT_FALSE(input.gamepadConnected());
  EXPECT_FLOAT_EQ(input.GetGamepadAxis(GamepadAxis::RightTrigger), 0.0f);
}

TEST(KeyCodes, NamesReadBackAndReturnIsThirteen) {
  EXPECT_EQ(static_cast<int>(KeyCode::Return), 13);
  EXPECT_EQ(static_cast<int>(KeyCode::Escape), 27);
  // Numbers without a key have an empty name and are skipped. Reading each name back also proves
  // that no two codes share one, since FromName could return only one of them.
  for (int k = 1; k < KeyCodes::COUNT; ++k) {
    std::string name = KeyCodes::Name(static_cast<KeyCode>(k));
    if (name.empty()) continue;
    EXPECT_EQ(static_cast<int>(KeyCodes::FromName(name)), k) << name;
  }
  // An unknown name gives None, so callers can test for it.
  EXPECT_EQ(KeyCodes::FromName("Hyper"), KeyCode::None);
}

}  // namespace
