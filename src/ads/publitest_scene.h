#pragma once
#include "platform/core/component.h"

namespace tarmac {

// The development build's ads test screen: buttons for the pause ad, the third network,
// the AdMob interstitial and the rewarded video. It removes itself from other builds.
class publitestScene : public engine::Component {
 public:
  static constexpr const char* OBJECT_NAME = "PublitestScene";

  void Awake() override;
  void showAd();
  void showHeyZapAd();
  void showAdmobAd();
  void showVideoReward();
  // The test screen's toggle button.
  void TogglePanel();
};

}  // namespace tarmac
