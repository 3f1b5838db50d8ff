#pragma once
#include "game_base/upward_link.h"

namespace tarmac {

// The pause menu and the game's audio as the modules below the menus see them (the HUD's
// pause button, the ads that freeze the game around an ad). The pause menu's manager is
// the one implementation.
class GamePause : public UpwardLink<GamePause> {
 public:
  // Shows the pause screen and stops the game.
  virtual void Pause() = 0;
  // Hides the pause screen and lets the game run again.
  virtual void Resume() = 0;
  // The global audio pause, as the pause menu's own mute and unmute.
  virtual void Mute() = 0;
  virtual void Unmute() = 0;

 protected:
  ~GamePause() = default;
};

}  // namespace tarmac
