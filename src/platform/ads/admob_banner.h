#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/ads/ad_event_dispatcher.h"
#include "platform/ads/ad_request.h"
#include "platform/core/object.h"

namespace engine {

class AdNetworks;
class AdBannerView;

// The stand-in AdMob banner of one ad unit: a smart banner at the bottom of the screen
// that shows itself when it loads. Events arrive on the network's own thread; calls
// are made on the main thread.
class AdmobBanner {
 public:
  struct Listener {
    std::function<void(const std::string& args)> failedToLoad, loaded, closed;
  };

  // Creates the (hidden) strip at once: main thread.
  AdmobBanner(AdNetworks& networks, std::string adUnitId);
  ~AdmobBanner();
  AdmobBanner(const AdmobBanner&) = delete;
  AdmobBanner& operator=(const AdmobBanner&) = delete;

  void SetListener(Listener listener);
  void LoadAd(const AdRequest& request);
  void Show();
  void Hide();
  float GetHeightInPixels() const;
  bool loaded() const;
  AdBannerView* view() const { return view_.Get(); }

 private:
  void Apply();

  AdNetworks& networks_;
  std::string adUnitId_;
  Listener listener_;
  Ref<AdBannerView> view_;
  // Whether the strip shows: written here (any thread), read by the strip every frame.
  std::shared_ptr<std::atomic<bool>> shown_ = std::make_shared<std::atomic<bool>>(false);
  mutable std::mutex mutex_;
  bool loading_ = false, loaded_ = false, hidden_ = false;
  std::unique_ptr<AdEventDispatcher> dispatcher_;  // last: destroyed first
};

}  // namespace engine
