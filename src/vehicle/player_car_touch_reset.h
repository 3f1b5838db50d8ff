#pragma once
#include "game_base/player_car_controls.h"

namespace tarmac {

// The car module's side of PlayerCarControls: the player car of Manager_CarLoader and
// its VehicleVarnelInput.
class PlayerCarTouchReset : public PlayerCarControls {
 public:
  void ResetAllTouchInput() override;
  // Installs the finder (from the car module's registration, so the linker keeps it).
  static void Install();
};

}  // namespace tarmac
