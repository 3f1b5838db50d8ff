#pragma once
// Stand-in for the traffic system's spawner until the traffic system exists: the game
// set-up copies it onto the player car and tells it to initialise.
#include "platform/core/component.h"

namespace tarmac {

class TrafficSpawner : public engine::Component {
 public:
  void Initialize() { initialized = true; }
  bool initialized = false;
};

}  // namespace tarmac
