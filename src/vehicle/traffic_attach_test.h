#pragma once
#include "platform/core/component.h"

namespace tarmac {

// Attaches its object to the player car's root before its first frame, at the car's
// origin and unit scale. Without a car (the scene must make it first) it stays put.
class TrafficAttachTest : public engine::Component {
 public:
  static constexpr const char* WARNING_NO_CAR = "TrafficAttachTest: no player car to attach to: ";
  void Start() override;
};

}  // namespace tarmac
