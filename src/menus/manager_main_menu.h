#pragma once
#include "game_base/singleton.h"
#include "menus/data_main_menu.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"

namespace tarmac {

class GUI_MainMenu;

// Outlives the menu scene: counts the visits to the menu in this run and, every third
// one, asks the player to rate the game in the store, until the player has accepted.
// The count starts each run from the stored counter, which nothing writes back.
class Manager_MainMenu : public Singleton<Manager_MainMenu> {
 public:
  static constexpr const char* GOOGLE_RATE_LINK = "market://details?id=";
  static constexpr int RATE_US_FREQUENCY = 3;
  static constexpr int MENU_SCENE_INDEX = 1;

  // Menu visits since the last rate-us question in this run.
  int rateUsCounter = 0;
  // Taken from this object once before the manager's first frame.
  engine::Ref<Data_MainMenu> dataMainMenu;

  // The menu screen of the menu scene loaded last; none while no menu scene is loaded.
  GUI_MainMenu* guiMainMenu() const { return guiMainMenu_.Get(); }
  void SetGuiMainMenu(GUI_MainMenu* gui) { guiMainMenu_ = gui; }

  // One more visit: every RATE_US_FREQUENCY-th asks for a rating.
  void RefreshRateUsCounter();
  // Opens this title's store page, hides the rate button and remembers the rating.
  void RateUs();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode mode);
  void LoadStoredCounter();

  engine::Ref<GUI_MainMenu> guiMainMenu_;
  bool counterLoaded_ = false;
  bool listening_ = false;
};

}  // namespace tarmac
