/*
 * Waits a set stretch of real time, then counts down on a banner and asks the ads manager for an
 * interstitial. StartAdsClock begins the wait, which hands over to the countdown, and StopAdsClock
 * cancels whichever of the two is running. The started flag stays set after the countdown ends, so
 * a new round needs StopAdsClock before StartAdsClock.
 */
#include "ads/ads_time_counter.h"

#include <string>

#include "ads/manager_ads.h"
#include "ads/ui_time_counter.h"
#include "game_base/routine_util.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/ui_system.h"

namespace tarmac {

void AdsTimeCounter::Init(float timeToWait) {
  timeBetweenAds = timeToWait;
  engine::Log::Info("TimeToWait: " + std::to_string(timeToWait));
}

void AdsTimeCounter::StartAdsClock() {
  if (started) return;
  startedAt = engine().time().realtimeSinceStartup();
  StartRoutine(DoWaitUntilNextAd(), ROUTINE_WAIT);
  started = true;
}

// A stopped countdown does not reach its own DestroyBanner, so the banner is removed here as well.
void AdsTimeCounter::StopAdsClock() {
  StopRoutine(ROUTINE_WAIT);
  StopRoutine(ROUTINE_COUNTDOWN);
  DestroyBanner();
  started = false;
}

void AdsTimeCounter::TriggerCountDown() { StartRoutine(CountDown(), ROUTINE_COUNTDOWN); }

void AdsTimeCounter::DestroyBanner() {
  if (engine::GameObject* banner = timeBetweenAdsBannerInstance.Get()) engine().Destroy(banner);
  timeBetweenAdsBannerInstance.Reset();
}

engine::Routine AdsTimeCounter::DoWaitUntilNextAd() {
  engine::Log::Info("DoWaitUntilNextAd");
  co_await RoutineUtil::WaitForUnscaledSeconds(timeBetweenAds);
  TriggerCountDown();
}

engine::Routine AdsTimeCounter::CountDown() {
  Manager_Ads* ads = Manager_Ads::instance();
  // Without a banner the countdown still runs and still asks for the ad.
  if (ads && !ads->gameIsPaused && !ads->gameOnMenu && !TimeBetweenAdsBanner.empty()) {
    if (engine::GameObject* banner = engine().Instantiate(TimeBetweenAdsBanner)) {
      banner->SetActive(true);
      timeBetweenAdsBannerInstance = banner;
    }
  }
  const std::string prefix = engine::UISystem::Of(engine()).localization().Get(KEY_TIME_TO_ADS);
  for (int seconds = COUNTDOWN_FROM;; --seconds) {
    // Looked up anew after each wait; with no manager left the count runs out without an ad.
    ads = Manager_Ads::instance();
    bool paused = ads && ads->gameIsPaused;
    // The labels 3, 2, 1 and 0 each last a second, so the ad is asked for at -1, four seconds in.
    // A pause ends the count early without an ad.
    if (paused || seconds < 0) {
      if (!paused && ads) ads->ShowActionPhaseAd();
      DestroyBanner();
      co_return;
    }
    if (engine::GameObject* banner = timeBetweenAdsBannerInstance.Get())
      if (UI_TimeCounter* counter = banner->GetComponent<UI_TimeCounter>())
        counter->SetCounterLabelText(prefix + std::to_string(seconds));
    co_await RoutineUtil::WaitForUnscaledSeconds(1.0f);
  }
}

}  // namespace tarmac
