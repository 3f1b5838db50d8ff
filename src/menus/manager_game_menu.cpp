/*
 * Ties the pause state to the rest of the game: pausing and resuming are forwarded to the pause
 * screen of the current scene, while the music source and the listener's global mute are driven
 * directly. Pause and Resume each hand the back key to the other, so repeated presses alternate.
 * In this code gameIsPaused is written only at start; the queries and the time scale routine just
 * read it. The screen is reached through a reference that may be empty, so each use checks it
 * first.
 */
#include "menus/manager_game_menu.h"

#include "game_base/android_back_button.h"
#include "menus/gui_game_menu.h"
#include "game_base/manager_player_settings.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace tarmac {

namespace {

// The HUD and the ads reach the pause menu through GamePause.
const bool PAUSE_FINDER_INSTALLED = [] {
  // The lambda looks the manager up at each call instead of keeping a pointer, so it can be
  // installed during static initialisation, before a manager exists.
  GamePause::SetFinder([]() -> GamePause* { return Manager_GameMenu::instance(); });
  return true;
}();

}  // namespace

void Manager_GameMenu::Awake() { dataGameMenu_ = GetComponent<Data_GameMenu>(); }

void Manager_GameMenu::Start() {
  gameIsPaused = false;
  ConfigureAudio();
}

void Manager_GameMenu::OnDestroy() {
  // This override hides the base handler, so the singleton's own cleanup has to be called
  // explicitly.
  Singleton<Manager_GameMenu>::OnDestroy();
  StopAllRoutines();
}

void Manager_GameMenu::Pause() {
  if (GUI_GameMenu* gui = guiGameMenu.Get())
    gui->Pause();
  else
    engine::Log::Warning("No pause screen in this scene: nothing to pause");
  AndroidBackButton::RegisterAndroidBackButtonAction([] {
    if (Manager_GameMenu* m = Manager_GameMenu::instance()) m->Resume();
  });
}

void Manager_GameMenu::Resume() {
  if (GUI_GameMenu* gui = guiGameMenu.Get()) gui->Resume();
  AndroidBackButton::RegisterAndroidBackButtonAction([] {
    if (Manager_GameMenu* m = Manager_GameMenu::instance()) m->Pause();
  });
}

void Manager_GameMenu::SetBackgroundSong(engine::AudioClipPtr clip) {
  // A song may be set before Start has run; the source is then fetched here, together with its
  // volume.
  if (!audioSource) ConfigureAudio();
  engine::AudioSource* source = audioSource.Get();
  if (!source) {
    engine::Log::Warning("Manager_GameMenu has no AudioSource on its object: no music");
    return;
  }
  source->SetClip(std::move(clip));
  source->Play();
}

void Manager_GameMenu::StopMusic() {
  if (engine::AudioSource* source = audioSource.Get()) source->Stop();
}

void Manager_GameMenu::SetSoundVolume() {
  Manager_PlayerSettings* settings = Manager_PlayerSettings::instance();
  if (engine::AudioSource* source = audioSource.Get(); source && settings) source->SetVolume(settings->GetSoundVolume());
}

void Manager_GameMenu::Mute() { engine::AudioListener::SetPause(true); }

void Manager_GameMenu::Unmute() { engine::AudioListener::SetPause(false); }

bool Manager_GameMenu::HasPauseScreen() const {
  GUI_GameMenu* gui = guiGameMenu.Get();
  return gui && gui->pnPause;
}

void Manager_GameMenu::SetPausePanelVisible(bool visible) {
  GUI_GameMenu* gui = guiGameMenu.Get();
  if (engine::GameObject* panel = gui ? gui->pnPause.Get() : nullptr) panel->SetActive(visible);
}

bool Manager_GameMenu::IsPausePanelVisible() const {
  GUI_GameMenu* gui = guiGameMenu.Get();
  engine::GameObject* panel = gui ? gui->pnPause.Get() : nullptr;
  return panel && panel->activeSelf();
}

void Manager_GameMenu::ConfigureAudio() {
  audioSource = GetComponent<engine::AudioSource>();
  SetSoundVolume();
}

void Manager_GameMenu::OnApplicationFocus(bool hasFocus) {
  if (hasFocus) StartRoutine(FixTimeScaleAfterReturn(), ROUTINE_FIX_TIME_SCALE);
}

void Manager_GameMenu::OnApplicationPause(bool /*paused*/) {
  StartRoutine(FixTimeScaleAfterReturn(), ROUTINE_FIX_TIME_SCALE);
}

engine::Routine Manager_GameMenu::FixTimeScaleAfterReturn() {
  co_await engine::NextFrame{};
  // The flag is read after the wait, so a pause made during that frame counts: paused gives 0,
  // anything else gives 1.
  engine().time().SetTimeScale(gameIsPaused ? 0.0f : 1.0f);
}

}  // namespace tarmac
