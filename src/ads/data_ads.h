#pragma once
#include "ads/config_ads.h"
#include "platform/core/component.h"

namespace tarmac {

// The advertising values in force (not persisted): the constants when created, then
// whatever the remote configuration writes. Remote values go through the setters, which
// keep them within sane bounds (docs/ads.md): a non-finite or negative value is ignored
// with a warning and the value in force stays.
class Data_Ads : public engine::Component {
 public:
  static constexpr float MIN_REGULAR_ADS_DELAY = 1.0f;
  static constexpr float MAX_REGULAR_ADS_DELAY = 600.0f;
  static constexpr float MIN_ACTION_PHASE_DELAY = 30.0f;
  static constexpr float MAX_ACTION_PHASE_DELAY = 1800.0f;
  static constexpr int MAX_CONSECUTIVE_ADS = 10;

  // Minimum gap for pause interstitials, seconds.
  float regularAdsDelay = Config_Ads::DELAY_REGULAR_ADS;
  // Play time before the action-phase countdown, seconds.
  float actionPhaseDelay = Config_Ads::DELAY_ACTION_PHASE_ADS;
  // Turns of each network per cycle.
  int mediationConsecutiveAds = Config_Ads::MEDIATION_CONSECUTIVE_ADS;
  int admobConsecutiveAds = Config_Ads::ADMOB_CONSECUTIVE_ADS;
  // True while the mediation network has the turn.
  bool mediationIsFirst = Config_Ads::MEDIATION_IS_FIRST;

  // Each returns whether the value was taken (possibly clamped); a refused one is logged.
  bool SetRegularAdsDelay(double seconds);
  bool SetActionPhaseDelay(double seconds);
  bool SetMediationConsecutiveAds(long count);
  bool SetAdmobConsecutiveAds(long count);
  void SetMediationIsFirst(bool first) { mediationIsFirst = first; }
};

}  // namespace tarmac
