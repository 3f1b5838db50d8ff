#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/ads/ad_event_dispatcher.h"
#include "platform/ads/ad_request.h"

namespace engine {

class AdNetworks;

// The stand-in AdMob interstitial of one ad unit: loaded with a request, shown once,
// loaded again by its owner. Events (with their arguments' text) arrive on the
// network's own thread. Calls are made on the main thread, loads from any thread.
class AdmobInterstitial {
 public:
  static constexpr int ERROR_NETWORK = 2;
  static constexpr int ERROR_NO_FILL = 3;

  struct Listener {
    std::function<void(const std::string& args)> failedToLoad, loaded, opening, closed;
  };

  AdmobInterstitial(AdNetworks& networks, std::string adUnitId);
  ~AdmobInterstitial();
  AdmobInterstitial(const AdmobInterstitial&) = delete;
  AdmobInterstitial& operator=(const AdmobInterstitial&) = delete;

  void SetListener(Listener listener);
  void LoadAd(const AdRequest& request);
  bool IsLoaded() const;
  void Show();
  // The class name of the adapter that served the ad on screen.
  std::string MediationAdapterClassName() const { return "HouseAdAdapter"; }
  const std::string& adUnitId() const { return adUnitId_; }
  int loadsRequested() const;

 private:
  AdNetworks& networks_;
  std::string adUnitId_;
  Listener listener_;
  mutable std::mutex mutex_;
  bool loading_ = false, loaded_ = false;
  int loadsRequested_ = 0;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  std::unique_ptr<AdEventDispatcher> dispatcher_;  // last: destroyed first
};

}  // namespace engine
