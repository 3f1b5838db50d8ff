/*
 * Drives the main menu: switches between the main and game-mode panels, starts a game in the
 * chosen mode, and asks the quit and rate-us questions. Whichever panel is shown also registers
 * what the back key does there. Callbacks that outlive a call hold a checked reference to the
 * screen, or none at all, because the scene may have changed by the time they run.
 */
#include "menus/gui_main_menu.h"

#include "game_base/android_back_button.h"
#include "game_base/game_dialogs.h"
#include "game_base/game_flow.h"
#include "menus/manager_main_menu.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/ui_system.h"

namespace tarmac {

using engine::Log;

namespace {

// Accepts an unassigned panel, so a scene that lacks one still runs the rest of the switch.
void SetShown(engine::UIPanel* panel, bool shown) {
  if (panel) panel->gameObject()->SetActive(shown);
}

// Shared by the three mode buttons; without a scene flow the menu stays as it is and the error
// names the mode.
void StartGame(GameMode mode) {
  if (GameFlow* flow = GameFlow::Find())
    flow->LoadGame(mode);
  else
    Log::Error(std::string("Manager_ScenarioLoader not found: cannot start mode ") + GameModeName(mode));
}

}  // namespace

void GUI_MainMenu::Awake() {
  if (Manager_MainMenu* manager = Manager_MainMenu::instance())
    manager->SetGuiMainMenu(this);
  else
    Log::Warning("Manager_MainMenu not found: the menu screen runs without the rate-us counter", gameObject());
}

// Showing the panel from code also registers the quit question for the back key, whatever panels
// the scene had active.
void GUI_MainMenu::Start() { ShowMainMenu(); }

std::string GUI_MainMenu::Localized(const char* key) {
  return engine::UISystem::Of(engine()).localization().Get(key);
}

void GUI_MainMenu::ShowMainMenu() {
  SetShown(pnGameMode.Get(), false);
  SetShown(pnMainMenu.Get(), true);
  RegisterExitAndroidBackButton();
}

// The back action registered here returns through ShowMainMenu, which in turn registers the quit
// question, so two back presses lead from the mode panel to that question.
void GUI_MainMenu::ShowGameMode() {
  SetShown(pnGameMode.Get(), true);
  SetShown(pnMainMenu.Get(), false);
  engine::Ref<GUI_MainMenu> self(this);
  AndroidBackButton::RegisterAndroidBackButtonAction([self] {
    if (self) self->ShowMainMenu();
  });
}

void GUI_MainMenu::RegisterExitAndroidBackButton() {
  // The lambda may run after the menu scene has gone, so it tests the reference instead of using a
  // bare pointer to this.
  engine::Ref<GUI_MainMenu> self(this);
  AndroidBackButton::RegisterAndroidBackButtonAction([self] {
    if (self) self->ShowExitConfirmationNotification();
  });
}

void GUI_MainMenu::ShowExitConfirmationNotification() {
  GameDialogs* notifications = GameDialogs::Find();
  if (!notifications) {
    Log::Error("Manager_Notifications not found: no quit question", gameObject());
    return;
  }
  engine::Ref<GUI_MainMenu> self(this);
  // Quitting needs only the engine, so that callback captures the engine and works without this
  // screen.
  engine::Engine* engine = &this->engine();
  // The button reading "yes" is the dialog's no-button: it quits. The one reading "no"
  // keeps the game running and arms the back key again.
  notifications->RequestFullScreenYesNoIngameNotification(
      "", Localized("exit"), Localized("yes"), Localized("no"),
      engine::UICallback([engine] { engine->app().Quit(); }),
      engine::UICallback([self] {
        // Staying in the game registers the quit question anew, so the next back press can ask
        // again.
        if (self) self->RegisterExitAndroidBackButton();
      }));
}

void GUI_MainMenu::BtFreeMode() { StartGame(GameMode::Free); }

void GUI_MainMenu::BtTrafficMode() { StartGame(GameMode::Traffic); }

void GUI_MainMenu::BtCheckpointMode() { StartGame(GameMode::Checkpoint); }

void GUI_MainMenu::ShowRateUs() {
  GameDialogs* notifications = GameDialogs::Find();
  if (!notifications) {
    Log::Error("Manager_Notifications not found: no rate-us question", gameObject());
    return;
  }
  engine::Ref<GUI_MainMenu> self(this);
  // Here the callbacks match their labels: the first button reads "no" and returns to the main
  // panel, the second reads "yes" and rates. The quit question has them the other way round.
  notifications->RequestFullScreenYesNoIngameNotification(
      Localized("rateUs"), Localized("helpUs"), Localized("no"), Localized("yes"),
      engine::UICallback([self] {
        if (self) self->NoRateUs();
      }),
      // Rating goes straight to the manager: a dialog still open when the menu scene
      // goes is shown again in the next scene, where this screen no longer exists.
      engine::UICallback([] {
        if (Manager_MainMenu* manager = Manager_MainMenu::instance()) manager->RateUs();
      }));
}

void GUI_MainMenu::NoRateUs() { ShowMainMenu(); }

// Used by the RATE button, which rates directly without asking the question first.
void GUI_MainMenu::YesRateUs() {
  if (Manager_MainMenu* manager = Manager_MainMenu::instance())
    manager->RateUs();
  else
    Log::Error("Manager_MainMenu not found: cannot open the store page", gameObject());
}

}  // namespace tarmac
