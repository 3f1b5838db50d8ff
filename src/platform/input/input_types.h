#pragma once
#include "platform/core/math.h"

namespace engine {

// Screen positions throughout the input system are in window pixels measured from the
// BOTTOM-LEFT corner of the window, x to the right and y upwards (0..width-1,
// 0..height-1). Deltas use the same axes, so a finger moving up has a positive
// delta y, and so has the "Mouse Y" axis.

// A finger's phase in the current frame. Began and Ended/Canceled each last exactly one
// frame; a finger that goes down and up between two frames still shows Began in one
// frame and Ended in the next, so no tap is lost.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  // Small and stable while the finger is down: the first finger is 0, the second 1, and
  // a lifted finger's id is given to the next finger that lands. The mouse acting as a
  // finger has the id Input::MOUSE_FINGER_ID (-1).
  int fingerId = 0;
  Vec2 position{0, 0};
  // Movement since the previous frame, in pixels.
  Vec2 deltaPosition{0, 0};
  TouchPhase phase = TouchPhase::Began;
};

enum class GamepadButton {
  A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
  DpadUp, DpadDown, DpadLeft, DpadRight,
  Count
};

// Sticks read -1..1 with +Y meaning pushed up (away from the player); triggers 0..1.
enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

}  // namespace engine
