#pragma once
#include "platform/core/component.h"

namespace tarmac {

// A minimal workshop screen controller with two actions of its own, for scenes that
// bind them to buttons.
class UI_Workshop : public engine::Component {
 public:
  static constexpr int GAME_SCENE_INDEX = 2;
  static constexpr const char* VIDEO_REWARD_LOG = "Button video reward pressed!";

  // Loads the game scene directly.
  void BtDrive();
  void BtVideoReward();
};

}  // namespace tarmac
