#include "ads/manager_ads.h"

namespace tarmac {

void Manager_Ads::InitializeAdsOnGame() { ++initializeAdsOnGameCalls; }

}  // namespace tarmac
