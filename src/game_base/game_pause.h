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
  // The pause menu's own paused flag (open between a pause and the next resume or exit).
  virtual bool IsPaused() const = 0;
  // The pause screen of the scene loaded last exists (the game scene has one).
  virtual bool HasPauseScreen() const = 0;
  // Shows or hides the pause panel alone (an ad over the pause menu hides it meanwhile).
  virtual void SetPausePanelVisible(bool visible) = 0;
  virtual bool IsPausePanelVisible() const = 0;

 protected:
  ~GamePause() = default;
};

}  // namespace tarmac
