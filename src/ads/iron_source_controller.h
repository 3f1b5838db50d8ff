#pragma once
#include <memory>
#include <string>

#include "platform/ads/mediation_network.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace tarmac {

class IronSource_Interstitial;
class IronSource_Video;

// The mediation network's entry point for the ads manager: starts the network with the
// title's app key and forwards requests to the interstitial and rewarded-video parts on
// the same object.
class IronSource_Controller : public engine::Component {
 public:
  static constexpr const char* INVOKE_FIRST_REQUEST = "InterstitialRequest";
  static constexpr float FIRST_REQUEST_DELAY = 10.0f;

  // The title's app key (eight hexadecimal characters); from the title profile when empty.
  std::string appKey;
  engine::Ref<IronSource_Video> video;
  engine::Ref<IronSource_Interstitial> interstitial;

  void Init();
  // Despite their names these two concern the interstitial.
  bool IsVideoAdAvailable() const;
  void ShowAdVideo();
  void InterstitialRequest();
  bool IsVideoRewardAvailable() const;
  void ShowRewardVideo();

  engine::MediationNetwork* network() const { return network_.get(); }

  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  std::unique_ptr<engine::MediationNetwork> network_;
};

}  // namespace tarmac
