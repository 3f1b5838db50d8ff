#pragma once
#include "game_base/upward_link.h"

namespace tarmac {

// The player car's touch controls as the modules below the car see them (the ads let go
// of every pedal and steering press before an ad covers the screen). The car module
// installs the one implementation.
class PlayerCarControls : public UpwardLink<PlayerCarControls> {
 public:
  // Releases every touch input of the player car; nothing when there is no car.
  virtual void ResetAllTouchInput() = 0;

 protected:
  ~PlayerCarControls() = default;
};

}  // namespace tarmac
