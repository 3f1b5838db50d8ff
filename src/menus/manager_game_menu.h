#pragma once
#include "game_base/game_pause.h"
#include "game_base/singleton.h"
#include "menus/data_game_menu.h"
#include "menus/game_menu_references.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/object.h"

namespace tarmac {

class GUI_GameMenu;

// The pause state of a game, the background music and the game scene's shared objects.
// Lives on its own kept object of the start scene, with an AudioSource for the music.
class Manager_GameMenu : public Singleton<Manager_GameMenu>, public GamePause {
 public:
  // Set by the pause screen when it is created.
  engine::Ref<GUI_GameMenu> guiGameMenu;
  // Set by the game scene's GameMenuReferences when it is created.
  engine::Ref<GameMenuReferences> gameMenuReferences;
  // The music source on this object.
  engine::Ref<engine::AudioSource> audioSource;
  // True between a pause and the next resume or exit.
  bool gameIsPaused = false;

  Data_GameMenu* dataGameMenu() const { return dataGameMenu_.Get(); }

  // The back key and the HUD's pause button: pause, then the back key resumes.
  void Pause() override;
  // The back key while paused: resume, then the back key pauses again.
  void Resume() override;
  void SetBackgroundSong(engine::AudioClipPtr clip);
  void StopMusic();
  // Applies the stored volume to the music source (other sounds keep theirs).
  void SetSoundVolume();
  // Silences / resumes every sound of the game at once (the listener's pause).
  void Mute() override;
  void Unmute() override;
  bool IsPaused() const override { return gameIsPaused; }
  bool HasPauseScreen() const override;
  void SetPausePanelVisible(bool visible) override;
  bool IsPausePanelVisible() const override;
  void ConfigureAudio();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool hasFocus) override;
  void OnApplicationPause(bool paused) override;

  static constexpr const char* ROUTINE_FIX_TIME_SCALE = "FixTimeScaleAfterReturn";

 private:
  // One frame after the app comes back, the time scale follows the pause state again.
  engine::Routine FixTimeScaleAfterReturn();

  engine::Ref<Data_GameMenu> dataGameMenu_;
};

}  // namespace tarmac
