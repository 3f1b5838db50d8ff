#pragma once
#include "ads/config_ads.h"
#include "platform/core/component.h"

namespace tarmac {

// The advertising values in force (not persisted): the constants when created, then
// whatever the remote configuration writes.
class Data_Ads : public engine::Component {
 public:
  // Minimum gap for pause interstitials, seconds.
  float regularAdsDelay = Config_Ads::DELAY_REGULAR_ADS;
  // Play time before the action-phase countdown, seconds.
  float actionPhaseDelay = Config_Ads::DELAY_ACTION_PHASE_ADS;
  // Turns of each network per cycle.
  int mediationConsecutiveAds = Config_Ads::MEDIATION_CONSECUTIVE_ADS;
  int admobConsecutiveAds = Config_Ads::ADMOB_CONSECUTIVE_ADS;
  // True while the mediation network has the turn.
  bool mediationIsFirst = Config_Ads::MEDIATION_IS_FIRST;
};

}  // namespace tarmac
