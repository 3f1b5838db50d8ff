/*
 * Gives fixed text for a game mode; values without their own case read "None".
 */
#include "game_base/game_mode.h"

namespace tarmac {

const char* GameModeName(GameMode mode) {
  switch (mode) {
    case GameMode::Free:
      return "Free";
    case GameMode::Traffic:
      return "Traffic";
    case GameMode::Checkpoint:
      return "Checkpoint";
    default:
      return "None";
  }
}

}  // namespace tarmac
