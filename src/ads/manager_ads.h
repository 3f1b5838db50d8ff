#pragma once
// Minimal form for the scene flow: the advertising issue completes this manager
// (networks, clock, menu and driving states, its Config_Ads and Data_Ads companions).
#include "game_base/singleton.h"
#include "platform/core/event.h"

namespace tarmac {

class Manager_Ads : public Singleton<Manager_Ads> {
 public:
  // Raised when an ad has ended (the driving HUD lets go of buttons stuck under a finger).
  engine::Event<> OnAdEnded;
  // Raised once with the result of every rewarded video that was started.
  engine::Event<bool> OnVideoRewardCompleted;

  // Starts a rewarded video; false when none is available (no network yet).
  bool ShowVideoReward() { return false; }
  bool IsVideoRewardAvailable() const { return false; }

  // Enters the driving state and re-arms the ads clock with the full delay.
  void InitializeAdsOnGame();
  // The pause menu opened: the paused state (the pause interstitial comes with the
  // advertising issue).
  void ChangeToPauseBehaviour();
  // The pause menu closed: back to the driving state.
  void ResumePause();
  // The pause menu's exit to the main menu.
  void ChangeToMenuBehaviour();

  // The state the manager is in: driving (both false), paused, or on the menu.
  bool gameIsPaused = false;
  bool gameOnMenu = true;

  // How often the driving state was entered, so the scene flow can be checked.
  int initializeAdsOnGameCalls = 0;
};

}  // namespace tarmac
