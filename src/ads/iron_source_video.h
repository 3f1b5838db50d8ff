#pragma once
#include "platform/ads/ad_error.h"
#include "platform/ads/ad_placement.h"
#include "platform/ads/mediation_network.h"
#include "platform/core/component.h"

namespace tarmac {

// The mediation network's rewarded video: showing and the event handlers, run on the
// main thread. The network keeps a video loaded by itself.
class IronSource_Video : public engine::Component {
 public:
  void Init(engine::MediationNetwork* network, engine::MediationNetwork::Listener& listener);
  bool IsAvailable() const;
  void ShowRewardedVideo();

  void OnVideoOpened();
  void OnVideoClosed();
  void OnVideoAvailabilityChanged(bool available);
  void OnVideoStarted();
  void OnVideoEnded();
  void OnVideoRewarded(const engine::AdPlacement& placement);
  void OnVideoShowFailed(const engine::AdError& error);
  void OnVideoClicked(const engine::AdPlacement& placement);

 private:
  engine::MediationNetwork* network_ = nullptr;
};

}  // namespace tarmac
