#pragma once
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/core/field_traits.h"

namespace tarmac {

// The ads clock of the action-phase interstitial: once started it waits a set time of
// real time, shows a banner counting 3, 2, 1, 0 and asks the ads manager for the ad.
// The manager sets the waiting time, starts and stops it.
class AdsTimeCounter : public engine::Component {
 public:
  static constexpr const char* ROUTINE_WAIT = "DoWaitUntilNextAd";
  static constexpr const char* ROUTINE_COUNTDOWN = "CountDown";
  static constexpr const char* KEY_TIME_TO_ADS = "timeToAds";
  static constexpr int COUNTDOWN_FROM = 3;

  float timeBetweenAds = 0;
  // The banner to create; it carries a UI_TimeCounter on its root.
  engine::TemplateRef TimeBetweenAdsBanner;
  engine::Ref<engine::GameObject> timeBetweenAdsBannerInstance;
  bool started = false;
  // Real seconds since start at which the running wait began (the last StartAdsClock).
  double startedAt = 0;

  void Init(float timeToWait);
  // Does nothing while started (until StopAdsClock).
  void StartAdsClock();
  // Cancels the wait or the countdown and removes the banner.
  void StopAdsClock();
  void TriggerCountDown();

 private:
  engine::Routine DoWaitUntilNextAd();
  engine::Routine CountDown();
  void DestroyBanner();
};

}  // namespace tarmac
