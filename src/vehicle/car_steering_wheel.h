#pragma once
// Minimal form: the value the HUD hands to the car's input in the steering-wheel control
// type. The on-screen wheel work of issue 7 completes this class (press, drag, the
// image's rotation and the spring back).
#include "platform/core/component.h"

namespace tarmac {

class CarSteeringWheel : public engine::Component {
 public:
  // -1..1, positive for a turn to the right.
  float wheelAngleScaledToOne = 0.0f;
};

}  // namespace tarmac
