#pragma once
#include "platform/core/component.h"

namespace tarmac {

// The ads manager's constants, on its object in the start scene.
class Config_Ads : public engine::Component {
 public:
  // Minimum seconds between the last recorded ad end and a pause interstitial.
  static constexpr float DELAY_REGULAR_ADS = 10.0f;
  // Seconds of play before the action-phase countdown.
  static constexpr float DELAY_ACTION_PHASE_ADS = 165.0f;
  // Consecutive pause-ad turns of the mediation network and of AdMob.
  static constexpr int MEDIATION_CONSECUTIVE_ADS = 1;
  static constexpr int ADMOB_CONSECUTIVE_ADS = 3;
  // The mediation network has the first turn.
  static constexpr bool MEDIATION_IS_FIRST = true;
};

}  // namespace tarmac
