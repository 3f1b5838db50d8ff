#pragma once
// Minimal form for the game set-up: the pause-menu issue completes this manager
// (pause, resume, audio, its screen and data companion).
#include "app/singleton.h"
#include "menus/game_menu_references.h"
#include "platform/core/object.h"

namespace tarmac {

class Manager_GameMenu : public Singleton<Manager_GameMenu> {
 public:
  // Set by the game scene's GameMenuReferences when it is created.
  engine::Ref<GameMenuReferences> gameMenuReferences;

  // Lifts the global audio pause (the listener's).
  void Unmute();
  // Silences every sound at once.
  void Mute();
  // The driving HUD's pause button. The pause-menu issue completes it (the pause screen,
  // the back-key action, the frozen time scale).
  void Pause();
};

}  // namespace tarmac
