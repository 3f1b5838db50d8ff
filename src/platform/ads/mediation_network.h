#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/ads/ad_error.h"
#include "platform/ads/ad_event_dispatcher.h"
#include "platform/ads/ad_placement.h"
#include "platform/core/object.h"

namespace engine {

class AdNetworks;
class AdOverlay;

// The stand-in mediation network: an interstitial that is loaded on request and a
// rewarded video that the network keeps loaded by itself, with the events a mediation
// SDK raises. Every event arrives on the network's own thread, never on the caller's.
// Calls are made on the main thread.
class MediationNetwork {
 public:
  // Error codes, as the mediation SDK's.
  static constexpr int ERROR_NO_FILL = 509;
  static constexpr int ERROR_NETWORK = 520;
  static constexpr int ERROR_NOT_READY = 524;
  static constexpr int ERROR_SHOW_FAILED = 1036;

  struct Listener {
    std::function<void()> interstitialReady, interstitialShowSucceeded, interstitialClicked, interstitialOpened,
        interstitialClosed;
    std::function<void(const AdError&)> interstitialLoadFailed, interstitialShowFailed;
    std::function<void()> videoOpened, videoClosed, videoStarted, videoEnded;
    std::function<void(bool)> videoAvailabilityChanged;
    std::function<void(const AdPlacement&)> videoRewarded, videoClicked;
    std::function<void(const AdError&)> videoShowFailed;
  };

  explicit MediationNetwork(AdNetworks& networks);
  ~MediationNetwork();
  MediationNetwork(const MediationNetwork&) = delete;
  MediationNetwork& operator=(const MediationNetwork&) = delete;

  // Set before Init; the handlers run on the network's thread.
  void SetListener(Listener listener);
  void SetClientSideCallbacks(bool on) { clientSideCallbacks_ = on; }
  std::string AdvertiserId() const { return "00000000-0000-4000-8000-00000000ad5e"; }
  // Starts the network for `appKey` (all ad units); the rewarded video starts loading.
  void Init(const std::string& appKey);
  bool initialized() const;
  void OnApplicationPause(bool paused);

  bool IsInterstitialReady() const;
  void LoadInterstitial();
  void ShowInterstitial();
  bool IsRewardedVideoAvailable() const;
  void ShowRewardedVideo();
  bool IsOfferwallAvailable() const { return false; }
  void ShowOfferwall() {}

 private:
  void LoadRewardedVideo();
  void Emit(double delay, std::function<void(const Listener&)> raise);
  AdOverlay* ShowOverlay(bool video);

  AdNetworks& networks_;
  Listener listener_;
  bool clientSideCallbacks_ = false;
  mutable std::mutex mutex_;
  bool initialized_ = false;
  bool paused_ = false;
  bool interstitialLoading_ = false, interstitialReady_ = false;
  bool videoLoading_ = false, videoAvailable_ = false;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  // Last member: destroyed first, so no event runs once the rest is gone.
  std::unique_ptr<AdEventDispatcher> dispatcher_;
};

}  // namespace engine
