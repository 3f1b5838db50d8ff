#pragma once
#include "ads/ad_location.h"
#include "ads/config_ads.h"
#include "ads/data_ads.h"
#include "game_base/lazy_component.h"
#include "game_base/singleton.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"

namespace tarmac {

class Admob_Universal;
class AdsTimeCounter;
class Fyber_Zeph;
class IronSource_Controller;

// Decides when an ad is shown and through which network: the pause interstitial (turns
// alternate between the mediation network and AdMob), the action-phase interstitial
// after a stretch of play announced by the ads clock, and the rewarded video of the
// workshop. Every ad that was shown ends exactly once, on the main thread: the game's
// sound comes back (or stays paused behind the pause menu) and OnAdEnded or
// OnVideoRewardCompleted is raised.
class Manager_Ads : public Singleton<Manager_Ads> {
 public:
  static constexpr float DEV_ACTION_PHASE_DELAY = 60.0f;
  // The game scene's index when no scene flow is running (component tests).
  static constexpr int DEFAULT_GAME_SCENE_INDEX = 2;
  static constexpr float BANNER_RETRY_DELAY = 5.0f;
  // A rewarded video closed before its reward event waits this long (real time) for it.
  static constexpr float REWARD_GRACE_SECONDS = 1.0f;
  static constexpr const char* ROUTINE_REWARD_GRACE = "WaitForLateReward";
  static constexpr const char* INVOKE_REQUEST_BANNER = "RequestBanner";

  // Raised when an ad has ended (the driving HUD lets go of buttons stuck under a finger).
  engine::Event<> OnAdEnded;
  // Raised once with the result of every rewarded video that was started.
  engine::Event<bool> OnVideoRewardCompleted;

  // The adapters and the ads clock (set in the scene).
  engine::Ref<IronSource_Controller> ironSource;
  engine::Ref<Admob_Universal> Admob;
  engine::Ref<Fyber_Zeph> Fyber;
  engine::Ref<AdsTimeCounter> AdsTime;

  // The state the manager is in: driving (both false), paused, or on the menu.
  bool gameIsPaused = false;
  bool gameOnMenu = false;
  // Real seconds since start at which the last recorded ad ended; 0: none yet.
  double lastTimeAds = 0;
  bool initialize = false;
  int amountA = 0;
  int amountB = 0;
  bool step1 = true;
  int auxCounter = 0;
  // How often the driving state was entered, so the scene flow can be checked.
  int initializeAdsOnGameCalls = 0;

  Config_Ads* configuration() { return configuration_.Get(*this); }
  Data_Ads* data() { return data_.Get(*this); }

  void Init();
  void CheckInitDependencies();
  void InitializeAdsOnGame();
  void ChangeToPauseBehaviour();
  void ResumePause();
  void ChangeToMenuBehaviour();
  void ShowAd();
  void CheckNextAd();
  void ShowActionPhaseAd();
  // Starts a rewarded video; false when none is available (nothing else happens then).
  bool ShowVideoReward();
  bool IsVideoRewardAvailable() const;
  // The mediation network has an interstitial ready.
  bool videoIsReady() const;
  void AdsEnded(AdLocation location);
  void VideoRewardCompleted(bool success);
  void LaunchAdEndedEvent();
  void ResetAdsTime();
  void GetReadyToShowAd();
  void GetReadyToGoBackToGame();
  bool CheckMinTimeBetweenAdsOnPause();
  void InitAdsCounter();

  // The mediation adapter's reports, on the main thread.
  void OnMediationInterstitialClosed();
  void OnMediationInterstitialShowFailed();
  void OnMediationVideoRewarded();
  void OnMediationVideoClosed();
  void OnMediationVideoShowFailed();
  // A mediation interstitial or rewarded video is on screen and has not ended yet.
  bool mediationInterstitialShowing() const { return mediationShowing_; }
  bool videoRewardShowing() const { return videoShowing_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void ShowMediationInterstitial();
  void OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode mode);
  void FinishVideoReward(bool success);
  engine::Routine WaitForLateReward();
  double Now() const;

  LazyComponent<Config_Ads> configuration_;
  LazyComponent<Data_Ads> data_;
  bool listeningToScenes_ = false;
  bool mediationShowing_ = false;
  AdLocation mediationLocation_ = AdLocation::none;
  bool videoShowing_ = false;
  bool videoEarned_ = false;
  bool videoClosed_ = false;
};

}  // namespace tarmac
