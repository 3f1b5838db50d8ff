#pragma once
#include "platform/ads/ad_error.h"
#include "platform/ads/mediation_network.h"
#include "platform/core/component.h"

namespace tarmac {

// The mediation network's interstitial: loading, showing and the event handlers, which
// run on the main thread (the network's thread only hands them over).
class IronSource_Interstitial : public engine::Component {
 public:
  // Subscribes the handlers into the network's listener.
  void Init(engine::MediationNetwork* network, engine::MediationNetwork::Listener& listener);
  void LoadInterstitial();
  void ShowInterstitial();
  bool IsReady() const;

  void OnInterstitialReady();
  void OnInterstitialLoadFailed(const engine::AdError& error);
  void OnInterstitialShowSucceeded();
  void OnInterstitialShowFailed(const engine::AdError& error);
  void OnInterstitialClicked();
  void OnInterstitialOpened();
  void OnInterstitialClosed();
  void OnInterstitialRewarded();

 private:
  engine::MediationNetwork* network_ = nullptr;
};

}  // namespace tarmac
