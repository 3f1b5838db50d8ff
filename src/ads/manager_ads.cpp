#include "ads/manager_ads.h"

namespace tarmac {

void Manager_Ads::InitializeAdsOnGame() {
  gameIsPaused = false;
  gameOnMenu = false;
  ++initializeAdsOnGameCalls;
}

void Manager_Ads::ChangeToPauseBehaviour() {
  gameIsPaused = true;
  gameOnMenu = false;
}

void Manager_Ads::ResumePause() {
  gameIsPaused = false;
  gameOnMenu = false;
  InitializeAdsOnGame();
}

void Manager_Ads::ChangeToMenuBehaviour() {
  gameIsPaused = false;
  gameOnMenu = true;
}

}  // namespace tarmac
