/*
 * Counts arrivals at the menu scene and shows the rate-us question when its turn comes. The
 * manager subscribes to scene loads in Awake, and each load of the menu scene either advances the
 * counter or, once the player has rated, hides the rate button. The stored counter is read once,
 * by whichever comes first: Start or the first menu scene.
 */
#include "menus/manager_main_menu.h"

#include <string>

#include "game_base/game_flow.h"
#include "menus/gui_main_menu.h"
#include "game_base/manager_player_settings.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "remote/manager_analytics.h"

namespace tarmac {

using engine::Log;

void Manager_MainMenu::Awake() {
  // Guards against a second subscription, which would count each visit twice.
  if (!listening_) {
    engine().scenes().sceneLoaded.Add([this](engine::Scene s, engine::LoadSceneMode m) { OnSceneLoaded(s, m); },
                                      this);
    listening_ = true;
  }
}

void Manager_MainMenu::Start() {
  dataMainMenu = GetComponent<Data_MainMenu>();
  if (!counterLoaded_) LoadStoredCounter();
}

void Manager_MainMenu::OnDestroy() {
  Singleton<Manager_MainMenu>::OnDestroy();
  // The handler captures this, so it must be removed before the object goes away.
  if (listening_) engine().scenes().sceneLoaded.RemoveOwner(this);
  listening_ = false;
}

void Manager_MainMenu::LoadStoredCounter() {
  // Set before the lookup, so missing settings are reported once here and the counter keeps its
  // current value.
  counterLoaded_ = true;
  if (Manager_PlayerSettings* settings = Manager_PlayerSettings::instance())
    rateUsCounter = settings->GetRateUsCounter();
  else
    Log::Warning("Modulo Player Settings no encontrado");
}

void Manager_MainMenu::OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode /*mode*/) {
  GameFlow* flow = GameFlow::Find();
  int menuIndex = flow ? flow->MenuSceneIndex() : MENU_SCENE_INDEX;
  if (scene.buildIndex() != menuIndex) return;
  // A menu scene that arrives before this manager's first frame still counts from the
  // stored value.
  if (!counterLoaded_) LoadStoredCounter();
  Manager_PlayerSettings* settings = Manager_PlayerSettings::instance();
  if (!settings) {
    Log::Warning("Modulo Player Settings no encontrado");
    return;
  }
  if (!settings->GetRateUs()) {
    RefreshRateUsCounter();
  } else if (GUI_MainMenu* gui = guiMainMenu(); gui && gui->btRateUs) {
    gui->btRateUs->gameObject()->SetActive(false);
  }
}

void Manager_MainMenu::RefreshRateUsCounter() {
  // A counter past the turn (an older file, a forged value) starts the round again, and the
  // increment can never overflow.
  if (rateUsCounter < 0 || rateUsCounter >= RATE_US_FREQUENCY) rateUsCounter = 0;
  // From 0, three visits give 1, 2 and 3, and the third asks. A stored 2 asks on the first visit;
  // a stored 3 was set to 0 above and becomes 1.
  ++rateUsCounter;
  if (rateUsCounter != RATE_US_FREQUENCY) return;
  if (GUI_MainMenu* gui = guiMainMenu())
    gui->ShowRateUs();
  else
    Log::Warning("Rate-us turn came without a menu screen to ask from");
  // The turn is used up even when no screen could ask, so the next question is three visits away.
  rateUsCounter = 0;
}

void Manager_MainMenu::RateUs() {
  if (GUI_MainMenu* gui = guiMainMenu(); gui && gui->btRateUs) gui->btRateUs->gameObject()->SetActive(false);
  Manager_Analytics* analytics = Manager_Analytics::instance();
  Config_Analytics* config = analytics ? analytics->configuration() : nullptr;
  if (!config || config->bundleIdentifier.empty()) {
    Log::Error("Rate us: no store identifier for this title, the store page is not opened");
  } else {
    std::string link = std::string(GOOGLE_RATE_LINK) + config->bundleIdentifier;
    Log::Info(link);
    engine().app().OpenURL(link);
  }
  if (Manager_PlayerSettings* settings = Manager_PlayerSettings::instance())
    settings->SetRateUs(true);
  else
    Log::Warning("Modulo Player Settings no encontrado");
}

}  // namespace tarmac
