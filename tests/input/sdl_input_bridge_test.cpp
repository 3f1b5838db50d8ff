// The bridge with hand-made SDL events: no window or SDL initialisation needed.
#include <gtest/gtest.h>

#include "platform/input/sdl_input_bridge.h"

using namespace engine;

namespace {

// The scancode defaults to unknown, so a test that leaves it out checks translation by key symbol
// alone. A non-zero repeat marks the event as auto-repeat.
SDL_Event Key(Uint32 type, SDL_Keycode sym, SDL_Scancode sc = SDL_SCANCODE_UNKNOWN, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.keysym.scancode = sc;
  e.key.repeat = repeat;
  return e;
}

// SDL gives finger positions as fractions of the window, from 0 to 1 with y growing downwards. The
// default touch device is an arbitrary number that only has to differ from SDL_MOUSE_TOUCHID.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 7) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// Builds left-button events only. Passing SDL_TOUCH_MOUSEID as which marks the event as one that
// SDL made up from a finger.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// Position and relative move are set separately, as SDL delivers them, so a test can tell which of
// the two the bridge used.
SDL_Event MouseMotion(int x, int y, int xrel, int yrel, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.xrel = xrel;
  e.motion.yrel = yrel;
  return e;
}

class BridgeTest : public ::testing::Test {
 protected:
  // With 801 by 601 pixels the last column is 800 and the top row 600, so the fractions 0.25, 0.5
  // and 1 land on whole pixels and positions can be compared exactly.
  void SetUp() override { input.SetScreenSize(801, 601); }
  Input input;
  // Stays below input: members are built in order, and the bridge is handed the finished Input.
  SdlInputBridge bridge{input};
};

TEST_F(BridgeTest, PhoneBackKeyArrivesAsEscape) {
  bridge.HandleEvent(Key(SDL_KEYDOWN, SDLK_AC_BACK, SDL_SCANCODE_AC_BACK));
  input.BeginFrame(0);
  EXPECT_TRUE(input.GetKeyDown(KeyCode::Escape));
  // The release carries no usable key symbol, only the scancode. The bridge must fall back on the
  // scancode, or Escape would stay held after the back key is let go.
  bridge.HandleEvent(Key(SDL_KEYUP, SDLK_UNKNOWN, SDL_SCANCODE_AC_BACK));
  input.BeginFrame(0);
  EXPECT_TRUE(input.GetKeyUp(KeyCode::Escape));
}

TEST_F(BridgeTest, KeysTranslateAndAutoRepeatIsIgnored) {
  struct Case {
    SDL_Keycode sym;
    KeyCode key;
  } cases[] = {{SDLK_RETURN, KeyCode::Return}, {SDLK_LCTRL, KeyCode::LeftControl}, {SDLK_RCTRL, KeyCode::RightControl},
               {SDLK_LEFT, KeyCode::LeftArrow}, {SDLK_r, KeyCode::R},             {SDLK_7, KeyCode::Alpha7},
               {SDLK_KP_6, KeyCode::Keypad6},   {SDLK_F12, KeyCode::F12},         {SDLK_SPACE, KeyCode::Space}};
  // The scancode is unknown in every case, so each result comes from the key symbol alone.
  for (const Case& c : cases) EXPECT_EQ(SdlInputBridge::TranslateKey(c.sym, SDL_SCANCODE_UNKNOWN), c.key) << c.sym;
  // A key without a counterpart translates to None even when both symbol and scancode are known.
  EXPECT_EQ(SdlInputBridge::TranslateKey(SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK), KeyCode::None);

  bridge.HandleEvent(Key(SDL_KEYDOWN, SDLK_r));
  input.BeginFrame(0);
  bridge.HandleEvent(Key(SDL_KEYUP, SDLK_r));
  bridge.HandleEvent(Key(SDL_KEYDOWN, SDLK_r, SDL_SCANCODE_R, 1));  // a late repeat must not press it again
  input.BeginFrame(0);
  EXPECT_TRUE(input.GetKeyUp(KeyCode::R));
  // Had the repeat been passed on as a press, it would have waited behind the release and shown up
  // in this frame.
  input.BeginFrame(0);
  EXPECT_FALSE(input.GetKey(KeyCode::R));
}

// SDL's finger ids can be any number, so the bridge hands out the lowest free one: 90210 becomes 0
// and 555 becomes 1. Positions are scaled and flipped, so (0.5, 1.0) becomes x = 0.5 * 800 = 400
// and y = 600 - 600 = 0.
TEST_F(BridgeTest, FingersGetSmallIdsAndBottomLeftPixels) {
  bridge.HandleEvent(Finger(SDL_FINGERDOWN, 90210, 0.0f, 0.0f));  // top-left corner
  bridge.HandleEvent(Finger(SDL_FINGERDOWN, 555, 0.5f, 1.0f));    // bottom middle
  bridge.HandleEvent(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));  // made up from the mouse
  input.BeginFrame(0);
  // Two and not three: the finger that SDL made from the mouse is dropped, as the mouse already
  // counts as a finger by itself.
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.GetTouch(0).fingerId, 0);
  EXPECT_EQ(input.GetTouch(0).position, Vec2(0, 600));
  EXPECT_EQ(input.GetTouch(1).fingerId, 1);
  EXPECT_EQ(input.GetTouch(1).position, Vec2(400, 0));

  bridge.HandleEvent(Finger(SDL_FINGERUP, 90210, 0.0f, 0.0f));
  // Lets the lifted finger show its Ended phase first. Without this frame the new finger's Began
  // on the reused id 0 would have to wait behind it.
  input.BeginFrame(0);
  bridge.HandleEvent(Finger(SDL_FINGERDOWN, 31337, 1.0f, 0.5f));
  // Finger 555 keeps id 1 although id 0 was freed and given away. It moves from x = 400 to 0.25 *
  // 800 = 200, hence the delta of -200.
  bridge.HandleEvent(Finger(SDL_FINGERMOTION, 555, 0.25f, 1.0f));
  input.BeginFrame(0);
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.FindTouch(1)->phase, TouchPhase::Moved);
  EXPECT_EQ(input.FindTouch(1)->deltaPosition, Vec2(-200, 0));
  ASSERT_TRUE(input.FindTouch(0)) << "the lifted finger's id goes to the next finger";
  EXPECT_EQ(input.FindTouch(0)->phase, TouchPhase::Began);
  EXPECT_EQ(input.FindTouch(0)->position, Vec2(800, 300));
}

TEST_F(BridgeTest, MouseIsOneFingerButMouseMadeUpFromFingersOnlyMovesTheAxes) {
  bridge.HandleEvent(MouseMotion(10, 0, 0, 0));
  bridge.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 0));
  input.BeginFrame(0);
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).fingerId, Input::MOUSE_FINGER_ID);
  EXPECT_EQ(input.GetTouch(0).position, Vec2(10, 600)) << "SDL's top row is our highest row";

  // SDL's y grows downwards: row 0 to row 10 is 600 to 590 here, so both the touch delta and the
  // Mouse Y axis are -10.
  bridge.HandleEvent(MouseMotion(20, 10, 10, 10));
  input.BeginFrame(0);
  EXPECT_EQ(input.GetTouch(0).deltaPosition, Vec2(10, -10));
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse Y"), -10 * Input::MOUSE_AXIS_PER_PIXEL);
  bridge.HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, 20, 10));
  input.BeginFrame(0);
  // The first frame reports the touch as Ended; only the second one removes it.
  input.BeginFrame(0);
  EXPECT_EQ(input.touchCount(), 0);

  // These come from a finger, which already arrives as a touch of its own. Taking the button as
  // well would count that finger twice, so only the relative move of 30 reaches the axes.
  bridge.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 300, 300, SDL_TOUCH_MOUSEID));
  bridge.HandleEvent(MouseMotion(330, 300, 30, 0, SDL_TOUCH_MOUSEID));
  input.BeginFrame(0);
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_FALSE(input.GetMouseButton(0));
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 30 * Input::MOUSE_AXIS_PER_PIXEL);
  // Still the place of the last real mouse event: column 20, row 10, so y = 600 - 10 = 590.
  EXPECT_EQ(input.mousePosition(), Vec2(20, 590)) << "the finger does not move the mouse";
}

TEST_F(BridgeTest, GamepadStickUpIsPositiveAndFocusLossReleases) {
  SDL_Event axis{};
  axis.type = SDL_CONTROLLERAXISMOTION;
  axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
  // SDL's stick y is negative when pushed up, so the bridge flips the sign. The lowest 16-bit
  // value has no positive counterpart in 16 bits, yet the result must be exactly 1.
  axis.caxis.value = -32768;  // pushed fully up
  bridge.HandleEvent(axis);
  SDL_Event button{};
  button.type = SDL_CONTROLLERBUTTONDOWN;
  button.cbutton.button = SDL_CONTROLLER_BUTTON_B;
  bridge.HandleEvent(button);
  bridge.HandleEvent(Key(SDL_KEYDOWN, SDLK_UP));
  input.BeginFrame(0);
  EXPECT_FLOAT_EQ(input.GetGamepadAxis(GamepadAxis::LeftY), 1.0f);
  EXPECT_TRUE(input.GetGamepadButtonDown(GamepadButton::B));

  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  // No key-up or button-up event is sent: the window event alone must release both the key and the
  // pad button.
  bridge.HandleEvent(focus);
  input.BeginFrame(0);
  EXPECT_TRUE(input.GetKeyUp(KeyCode::UpArrow));
  EXPECT_TRUE(input.GetGamepadButtonUp(GamepadButton::B));
}

TEST_F(BridgeTest, SensorReadingBecomesScreenTiltInLandscape) {
  // SDL reports acceleration in metres per second squared and shows a resting device as pushed up
  // by +g. The conversion divides by g and turns the sign round, so that the result points the way
  // gravity pulls.
  const float g = SDL_STANDARD_GRAVITY;
  // Lying flat, face up: gravity goes out of the back whatever the orientation.
  const float flat[3] = {0, 0, g};
  // Turning the screen only swaps or flips x and y, so z must be the same in every orientation.
  for (auto o : {SDL_ORIENTATION_LANDSCAPE, SDL_ORIENTATION_LANDSCAPE_FLIPPED, SDL_ORIENTATION_PORTRAIT}) {
    Vec3 a = SdlInputBridge::ToScreenAcceleration(flat, o);
    EXPECT_NEAR(a.z, -1.0f, 1e-5f);
    EXPECT_NEAR(a.x, 0.0f, 1e-5f);
  }
  // Held upright in landscape and turned 30 degrees clockwise, like a steering wheel
  // turned right: the screen's x reading is +0.5 and gravity still points mostly down.
  const float rightEdgeUp[3] = {0.866f * g, 0.5f * g, 0};
  // Landscape takes the screen's x from the device's y and the screen's y from the negated device
  // x: (0.866g, 0.5g) becomes (0.5, -0.866).
  Vec3 a = SdlInputBridge::ToScreenAcceleration(rightEdgeUp, SDL_ORIENTATION_LANDSCAPE);
  EXPECT_NEAR(a.x, 0.5f, 1e-3f);
  EXPECT_NEAR(a.y, -0.866f, 1e-3f);
  const float leftEdgeUp[3] = {-0.866f * g, -0.5f * g, 0};
  // The flipped orientation is half a turn away, so both device readings change sign while the
  // result on the screen stays the same.
  a = SdlInputBridge::ToScreenAcceleration(leftEdgeUp, SDL_ORIENTATION_LANDSCAPE_FLIPPED);
  EXPECT_NEAR(a.x, 0.5f, 1e-3f);
  EXPECT_NEAR(a.y, -0.866f, 1e-3f);
}

}  // namespace
