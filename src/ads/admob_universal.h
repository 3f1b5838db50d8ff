#pragma once
#include <atomic>
#include <memory>
#include <string>

#include "ads/ad_location.h"
#include "platform/ads/admob_banner.h"
#include "platform/ads/admob_interstitial.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/routine.h"

namespace tarmac {

// The AdMob adapter: one interstitial and one bottom banner. The network may call back
// on its own thread, so a closed interstitial and a failed banner load only set flags
// that the ads manager takes up in its per-frame step; everything else that touches the
// game runs on the main thread. While its interstitial covers the pause menu the pause
// panel is hidden.
class Admob_Universal : public engine::Component {
 public:
  static constexpr float PAUSE_PANEL_SAFETY_SECONDS = 2.0f;
  static constexpr const char* ROUTINE_PAUSE_PANEL = "PausePanelSafety";
  static constexpr const char* ROUTINE_RETRY = "RetryInterstitial";
  // A failed interstitial load is retried after this long, doubling up to the cap; a
  // load resets it (offline, an immediate retry would spin).
  static constexpr float RETRY_FIRST_DELAY = 5.0f;
  static constexpr float RETRY_MAX_DELAY = 300.0f;

  // The title's ad unit ids; from the title profile when empty.
  std::string ADMOB_INTERSTITIAL_ID;
  std::string ADMOB_BANNER_ID;
  AdLocation adlocation = AdLocation::none;
  bool admobFromPauseFlag = false;
  std::atomic<bool> handeOnAdInterstitialClosedFlag{false};
  std::atomic<bool> handleOnAdBannerFailedToLoadFlag{false};

  // Main thread: the banner's height in pixels when it loads; its close or hide.
  static engine::Event<float> BannerLoaded;
  static engine::Event<> BannerClosed;

  void Init();
  void RequestInterstitial();
  void RequestBanner();
  bool IsAdmobAdLoaded() const;
  void ShowIntersitialAd();
  void ShowBanner();
  void HideBanner();

  float retryDelay() const { return retryDelay_; }
  engine::AdmobInterstitial* interstitial() const { return interstitial_.get(); }
  engine::AdmobBanner* bannerView() const { return bannerView_.get(); }

  void OnDestroy() override;

 private:
  void HandleInterstitialFailedToLoad(const std::string& args);
  void HandleInterstitialLoaded(const std::string& args);
  void HandleInterstitialOpening(const std::string& args);
  engine::Routine PausePanelSafety();
  engine::Routine RetryInterstitial(float delay);

  float retryDelay_ = RETRY_FIRST_DELAY;
  std::unique_ptr<engine::AdmobInterstitial> interstitial_;
  std::unique_ptr<engine::AdmobBanner> bannerView_;
};

}  // namespace tarmac
