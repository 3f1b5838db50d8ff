/*
 * Runs one interstitial and one banner through the AdMob network objects, from loading to showing
 * to retrying. Init builds both, attaches their listeners and asks for the first ads. Results come
 * back on the network's thread, where a handler either sets an atomic flag or passes the work to
 * the main thread. A failed interstitial load is retried with a growing delay, and a closed one
 * asks for its successor at once. Showing an interstitial over a pause screen hides the pause
 * panel, and a timed routine can bring it back.
 */
#include "ads/admob_universal.h"

#include <algorithm>

#include "ads/main_thread_handoff.h"
#include "ads/manager_ads.h"
#include "game_base/game_pause.h"
#include "game_base/routine_util.h"
#include "game_base/title_settings_service.h"
#include "platform/ads/ad_networks.h"
#include "platform/core/log.h"

namespace tarmac {

using engine::Log;
using Self = Admob_Universal;

// Carries the banner's height in pixels, read on the main thread once the banner has loaded.
engine::Event<float> Admob_Universal::BannerLoaded;
engine::Event<> Admob_Universal::BannerClosed;

void Admob_Universal::Init() {
  // The interstitial doubles as the mark that setup has run, so a repeated call changes nothing.
  if (interstitial_) return;
  if (const TitleSettings* title = TitleSettingsService::Find(engine())) {
    // An ID that is already set wins; the title settings only fill in an empty one. This must come
    // before the ad objects are built, as they take the ID in their constructors.
    if (ADMOB_INTERSTITIAL_ID.empty()) ADMOB_INTERSTITIAL_ID = title->gameInfo.admobInterstitial;
    if (ADMOB_BANNER_ID.empty()) ADMOB_BANNER_ID = title->gameInfo.admobBanner;
  }
  engine::AdNetworks& networks = engine::AdNetworks::Of(engine());
  interstitial_ = std::make_unique<engine::AdmobInterstitial>(networks, ADMOB_INTERSTITIAL_ID);
  bannerView_ = std::make_unique<engine::AdmobBanner>(networks, ADMOB_BANNER_ID);
  Log::Info("InitAdmob");

  // Handlers that only log, set a flag or ask for a load run on the network's thread;
  // the others are handed to the main thread.
  engine::AdmobBanner::Listener banner;
  banner.failedToLoad = [this](const std::string& args) {
    Log::Info("ADS_Admob_Ad_Banner_Failed_To_Load: " + args);
    // The release store makes what this thread wrote earlier visible to a thread that reads the
    // flag with acquire.
    handleOnAdBannerFailedToLoadFlag.store(true, std::memory_order_release);
  };
  banner.loaded = OnMainThread<Self, const std::string&>(this, [](Self& s, const std::string&) {
    if (engine::AdmobBanner* b = s.bannerView()) BannerLoaded.Raise(b->GetHeightInPixels());
  });
  banner.closed = OnMainThread<Self, const std::string&>(this, [](Self&, const std::string&) { BannerClosed.Raise(); });
  engine::AdmobInterstitial::Listener inter;
  inter.failedToLoad = OnMainThread<Self, const std::string&>(
      this, [](Self& s, const std::string& args) { s.HandleInterstitialFailedToLoad(args); });
  inter.loaded = OnMainThread<Self, const std::string&>(
      this, [](Self& s, const std::string& args) { s.HandleInterstitialLoaded(args); });
  inter.opening = OnMainThread<Self, const std::string&>(
      this, [](Self& s, const std::string& args) { s.HandleInterstitialOpening(args); });
  // The network object itself, not the member: the member is not for other threads.
  engine::AdmobInterstitial* ad = interstitial_.get();
  inter.closed = [this, ad](const std::string& args) {
    Log::Info("ADS_Admob_Ad_Interstitial_Closed: " + args);
    handeOnAdInterstitialClosedFlag.store(true, std::memory_order_release);
    ad->LoadAd(engine::AdRequest{});
  };
  bannerView_->SetListener(std::move(banner));
  interstitial_->SetListener(std::move(inter));

  // Both requests come after the listeners are set, so that the first results have handlers to
  // reach.
  RequestInterstitial();
  RequestBanner();
}

void Admob_Universal::RequestInterstitial() {
  if (interstitial_) interstitial_->LoadAd(engine::AdRequest{});
}

void Admob_Universal::RequestBanner() {
  if (!bannerView_) return;
  engine::AdRequest request;
  bannerView_->LoadAd(request);
  Log::Info("Requesting AdmobBanner " + request.ToString());
}

bool Admob_Universal::IsAdmobAdLoaded() const { return interstitial_ && interstitial_->IsLoaded(); }

void Admob_Universal::ShowIntersitialAd() {
  Log::Info("ShowIntersitialAd");
  if (!IsAdmobAdLoaded()) {
    Log::Info("AdmobInterstitial not loaded");
    return;
  }
  GamePause* pause = GamePause::Find();
  if (pause && pause->HasPauseScreen()) {
    // Tells PausePanelSafety that the panel was hidden for an ad; without it the routine leaves
    // the panel alone.
    admobFromPauseFlag = true;
    pause->SetPausePanelVisible(false);
    StartRoutine(PausePanelSafety(), ROUTINE_PAUSE_PANEL);
  }
  Log::Info("AdmobInterstitial show");
  interstitial_->Show();
}

void Admob_Universal::ShowBanner() {
  if (bannerView_) bannerView_->Show();
}

void Admob_Universal::HideBanner() {
  if (bannerView_) bannerView_->Hide();
  // Raised even when there is no banner, so listeners hear of every hide request.
  BannerClosed.Raise();
}

engine::Routine Admob_Universal::PausePanelSafety() {
  // Unscaled time keeps the wait running even if the pause has set the time scale to zero.
  co_await RoutineUtil::WaitForUnscaledSeconds(PAUSE_PANEL_SAFETY_SECONDS);
  GamePause* pause = GamePause::Find();
  if (pause && pause->IsPaused() && admobFromPauseFlag) {
    pause->SetPausePanelVisible(true);
    admobFromPauseFlag = false;
  }
}

void Admob_Universal::HandleInterstitialFailedToLoad(const std::string& args) {
  Log::Info("ADS_Admob_Ad_Interstitial_Failed_To_Load: " + args);
  // This wait uses the current delay and the doubled one is kept for the next failure: at 10 s it
  // waits 10 s and stores 20 s, or RETRY_MAX_DELAY if that is smaller.
  float delay = retryDelay_;
  retryDelay_ = std::min(retryDelay_ * 2.0f, RETRY_MAX_DELAY);
  Log::Info("AdmobInterstitial: next load in " + std::to_string(static_cast<int>(delay)) + " s");
  // Drops a retry still waiting, so that two failures in a row do not lead to two requests.
  StopRoutine(ROUTINE_RETRY);
  StartRoutine(RetryInterstitial(delay), ROUTINE_RETRY);
}

engine::Routine Admob_Universal::RetryInterstitial(float delay) {
  co_await RoutineUtil::WaitForUnscaledSeconds(delay);
  RequestInterstitial();
}

void Admob_Universal::HandleInterstitialLoaded(const std::string& args) {
  Log::Info("ADS_Admob_Ad_Interstitial_Loaded: " + args);
  // One successful load ends the backoff, so a later failure starts again from the shortest delay.
  retryDelay_ = RETRY_FIRST_DELAY;
}

void Admob_Universal::HandleInterstitialOpening(const std::string& args) {
  Log::Info("ADS_Admob_Ad_Interstitial_Shown: " + args);
  Manager_Ads* ads = Manager_Ads::instance();
  // Without an ads manager the ad counts as shown during play.
  adlocation = ads && ads->gameIsPaused ? AdLocation::pause : AdLocation::game;
  Log::Info("interstitial showed: " + (interstitial_ ? interstitial_->MediationAdapterClassName() : std::string()));
}

void Admob_Universal::OnDestroy() {
  // Stops the network threads before the flags they set go.
  interstitial_.reset();
  bannerView_.reset();
}

}  // namespace tarmac
