/*
 * Runs the pause screen of the game scene. Pausing, resuming and leaving each move the panel,
 * sound, ads and game time scale from one state to the next in a fixed order. The settings
 * controls write to Manager_PlayerSettings, and the Refresh methods copy the stored values back to
 * the controls, so the stored setting decides what is shown. The component registers itself with
 * Manager_GameMenu in Awake, which is where the buttons look it up.
 */
#include "menus/gui_game_menu.h"

#include "ads/manager_ads.h"
#include "game_base/android_back_button.h"
#include "menus/manager_game_menu.h"
#include "game_base/manager_player_settings.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "vehicle/checkpoints.h"
#include "vehicle/manager_drive.h"

namespace tarmac {

using TypeControl = Manager_PlayerSettings::TypeControl;
using Language = Manager_PlayerSettings::Language;

void GUI_GameMenu::Awake() {
  Manager_GameMenu* menu = Manager_GameMenu::instance();
  // Without the manager neither the registration nor the music start happens. Later methods look
  // the manager up again and test it themselves.
  if (!menu) {
    engine::Log::Error("GUI_GameMenu: no Manager_GameMenu, the pause screen is not reachable");
    return;
  }
  menu->guiGameMenu = this;
  // The music starts with the game scene.
  menu->SetBackgroundSong(backgroundSong);
}

// Brings the controls in line with the stored settings whenever the component is enabled.
void GUI_GameMenu::OnEnable() {
  RefreshControlsType();
  RefreshUnits();
  RefreshSoundVolume();
  RefreshLanguage();
}

void GUI_GameMenu::Start() {
  // The action captures nothing and looks the manager up when the key is pressed, so it cannot
  // hold a pointer to a screen that is gone.
  AndroidBackButton::RegisterAndroidBackButtonAction([] {
    if (Manager_GameMenu* m = Manager_GameMenu::instance()) m->Pause();
  });
}

void GUI_GameMenu::Pause() {
  Manager_GameMenu* menu = Manager_GameMenu::instance();
  // The panel is shown before the ads manager is told, so that an interstitial started there can
  // still hide it.
  if (pnPause) pnPause->SetActive(true);
  if (menu) menu->Mute();
  Checkpoints::HideArrow();
  if (menu) menu->gameIsPaused = true;
  // May show an interstitial at once, which hides the panel until it ends.
  if (Manager_Ads* ads = Manager_Ads::instance()) ads->ChangeToPauseBehaviour();
  RefreshControlsType();
  RefreshLanguage();
  // Physics, traffic and game-time waits all stand still with game time.
  engine().time().SetTimeScale(0.0f);
}

// Takes back what Pause did. The time scale returns to 1 last, so every call before it still runs
// with game time stopped.
void GUI_GameMenu::Resume() {
  Manager_GameMenu* menu = Manager_GameMenu::instance();
  if (Manager_Drive* drive = Manager_Drive::instance()) drive->Resume();
  // Shown again, the arrow starts its turn from the camera's forward direction.
  Checkpoints::ShowArrow();
  if (pnPause) pnPause->SetActive(false);
  if (menu) menu->Unmute();
  if (menu) menu->gameIsPaused = false;
  if (Manager_Ads* ads = Manager_Ads::instance()) ads->ResumePause();
  engine().time().SetTimeScale(1.0f);
}

void GUI_GameMenu::Exit() {
  if (Manager_Ads* ads = Manager_Ads::instance()) ads->ChangeToMenuBehaviour();
  if (Manager_GameMenu* menu = Manager_GameMenu::instance()) {
    menu->gameIsPaused = false;
    // The time scale is set on the engine, not on the scene: left at 0 it would hold the menu
    // scene still as well. Both branches therefore reset it before the load.
    engine().time().SetTimeScale(1.0f);
    menu->StopMusic();
  } else {
    engine().time().SetTimeScale(1.0f);
  }
  // Straight to the engine; the listener stays paused until the next game starts.
  engine().scenes().LoadScene(MENU_SCENE_INDEX, engine::LoadSceneMode::Single);
}

// Like the two methods below, stores the choice first and then marks the button from the stored
// value, so the mark cannot differ from the setting.
void GUI_GameMenu::ArrowsControl() {
  if (auto* s = Manager_PlayerSettings::instance()) s->SetTypeControl(TypeControl::ARROWS);
  RefreshControlsType();
}

void GUI_GameMenu::SteerControl() {
  if (auto* s = Manager_PlayerSettings::instance()) s->SetTypeControl(TypeControl::STEER);
  RefreshControlsType();
}

void GUI_GameMenu::AccelControl() {
  if (auto* s = Manager_PlayerSettings::instance()) s->SetTypeControl(TypeControl::ACCEL);
  RefreshControlsType();
}

void GUI_GameMenu::RefreshControlsType() {
  auto* settings = Manager_PlayerSettings::instance();
  SelectionButtons* group = sbControlButtons.Get();
  if (!settings || !group) return;
  SelectableButton* button = nullptr;
  switch (settings->GetTypeControl()) {
    case TypeControl::ARROWS:
      button = arrowsControl.Get();
      break;
    case TypeControl::STEER:
      button = steeringWheelControl.Get();
      break;
    case TypeControl::ACCEL:
      button = accelerometerControl.Get();
      break;
  }
  // A control type whose button is not assigned leaves the group's selection as it was.
  if (button) group->SelectThisButton(button);
}

void GUI_GameMenu::ToggleUnits() {
  auto* settings = Manager_PlayerSettings::instance();
  engine::UIToggle* toggle = tgUnits.Get();
  if (!settings || !toggle) return;
  // With mph stored and the toggle switched on, storedKmh is false and the toggle is true: they
  // differ, KMH is stored, and RefreshUnits then finds both equal and leaves the toggle alone.
  bool storedKmh = settings->GetUnits() == Units::KMH;
  // A toggle set from code calls back here; then there is nothing new to store.
  if (toggle->value() == storedKmh) return;
  settings->SetUnits(toggle->value() ? Units::KMH : Units::MPH);
  RefreshUnits();
}

void GUI_GameMenu::RefreshUnits() {
  auto* settings = Manager_PlayerSettings::instance();
  engine::UIToggle* toggle = tgUnits.Get();
  if (!settings || !toggle) return;
  bool kmh = settings->GetUnits() == Units::KMH;
  // Set only on a difference, because setting the toggle calls back into ToggleUnits.
  if (toggle->value() != kmh) toggle->SetValue(kmh);
}

void GUI_GameMenu::SetSoundVolume() {
  auto* settings = Manager_PlayerSettings::instance();
  if (!settings || !slVolume) return;
  // Stored before the manager is called, since its SetSoundVolume is handed no value.
  settings->SetSoundVolume(slVolume->value());
  if (Manager_GameMenu* menu = Manager_GameMenu::instance()) menu->SetSoundVolume();
}

void GUI_GameMenu::RefreshSoundVolume() {
  auto* settings = Manager_PlayerSettings::instance();
  if (settings && slVolume) slVolume->Set(settings->GetSoundVolume(), false);
}

void GUI_GameMenu::SetLanguage() {
  auto* settings = Manager_PlayerSettings::instance();
  MultiToggledObjects* control = mTLanguage.Get();
  if (!settings || !control) return;
  // An unchanged state ends here, which also stops the loop when RefreshLanguage sets the control.
  // Moving from state 0 to 2 stores language 2, after which the refresh finds 2 on both sides.
  if (control->currentState() == static_cast<int>(settings->GetLanguage())) return;
  settings->SetLanguage(static_cast<Language>(control->currentState()));
  RefreshLanguage();
}

void GUI_GameMenu::RefreshLanguage() {
  auto* settings = Manager_PlayerSettings::instance();
  MultiToggledObjects* control = mTLanguage.Get();
  if (!settings || !control) return;
  int stored = static_cast<int>(settings->GetLanguage());
  if (control->currentState() != stored) control->SetCurrentState(stored);
}

}  // namespace tarmac
