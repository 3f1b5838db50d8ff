/*
 * Decides when an ad is shown and which network shows it, and brings the game back afterwards.
 * Nothing starts until consent is given; then Init starts both adapters. Pausing may show an
 * interstitial from the network whose turn it is, while the play clock asks for one from the
 * mediation network. Mediation results arrive as calls on the main thread, AdMob results as flags
 * read in Update. Closed interstitials end in AdsEnded and rewarded videos in FinishVideoReward.
 */
#include "ads/manager_ads.h"

#include "ads/admob_universal.h"
#include "ads/ads_time_counter.h"
#include "ads/iron_source_controller.h"
#include "game_base/consent.h"
#include "game_base/game_flow.h"
#include "game_base/game_pause.h"
#include "game_base/player_car_controls.h"
#include "ads/house_ad_catalog.h"
#include "game_base/routine_util.h"
#include "game_base/title_settings_service.h"
#include "platform/ads/ad_networks.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace tarmac {

using engine::Log;

void Manager_Ads::Awake() {
  // The values in force must exist for the scheduling; the scene normally provides them.
  if (!data()) gameObject()->AddComponent<Data_Ads>();
  if (!configuration()) gameObject()->AddComponent<Config_Ads>();
}

void Manager_Ads::OnEnable() {
  // The flag keeps a single scene subscription; OnDisable removes it and the next enable adds it
  // again.
  if (!listeningToScenes_) {
    engine().scenes().sceneLoaded.Add([this](engine::Scene s, engine::LoadSceneMode m) { OnSceneLoaded(s, m); },
                                      this);
    listeningToScenes_ = true;
  }
  CheckInitDependencies();
}

void Manager_Ads::OnDisable() {
  Consent::GDPRAccepted.RemoveOwner(this);
  if (listeningToScenes_) engine().scenes().sceneLoaded.RemoveOwner(this);
  listeningToScenes_ = false;
}

void Manager_Ads::OnDestroy() {
  Singleton<Manager_Ads>::OnDestroy();
  Consent::GDPRAccepted.RemoveOwner(this);
}

double Manager_Ads::Now() const { return engine().time().realtimeSinceStartup(); }

// Runs on each enable and again when consent arrives. The subscription may outlive the consent,
// since Init ignores repeated calls.
void Manager_Ads::CheckInitDependencies() {
  if (Consent::isGDPRAccepted()) {
    Init();
    return;
  }
  // Exactly one subscription, however often this runs before consent.
  Consent::GDPRAccepted.RemoveOwner(this);
  Consent::GDPRAccepted.Add([this] { CheckInitDependencies(); }, this);
}

void Manager_Ads::Init() {
  // Enabling the object again must not restart the adapters or reset the menu and pause flags.
  if (initialize) return;
  // What the stand-in networks advertise: the running title's sibling titles.
  if (const TitleSettings* title = TitleSettingsService::Find(engine()))
    engine::AdNetworks::Of(engine()).SetHouseAds(HouseAdCatalog::ForTitle(*title));
  if (Admob_Universal* admob = Admob.Get())
    admob->Init();
  else
    Log::Warning("Manager_Ads: no AdMob adapter in the scene");
  if (IronSource_Controller* is = ironSource.Get())
    is->Init();
  else
    Log::Warning("Manager_Ads: no mediation adapter in the scene");
  initialize = true;
  gameIsPaused = false;
  gameOnMenu = true;
}

// Starts play from the menu or after a pause. Pausing stops the clock, so the full delay runs
// again and play time from before the pause does not count.
void Manager_Ads::InitializeAdsOnGame() {
  gameIsPaused = false;
  gameOnMenu = false;
  ++initializeAdsOnGameCalls;
  InitAdsCounter();
  if (AdsTimeCounter* clock = AdsTime.Get()) clock->StartAdsClock();
}

void Manager_Ads::InitAdsCounter() {
  AdsTimeCounter* clock = AdsTime.Get();
  if (!clock) return;
  // The delay is read each time the clock is set up, so a value written remotely during play
  // applies from the next start.
  clock->Init(engine().app().isDevelopmentBuild() ? DEV_ACTION_PHASE_DELAY : data()->actionPhaseDelay);
}

void Manager_Ads::ChangeToPauseBehaviour() {
  // Set before ShowAd, because ShowMediationInterstitial takes the ad's location from this flag.
  gameIsPaused = true;
  gameOnMenu = false;
  if (AdsTimeCounter* clock = AdsTime.Get()) clock->StopAdsClock();
  if (CheckMinTimeBetweenAdsOnPause()) ShowAd();
}

bool Manager_Ads::CheckMinTimeBetweenAdsOnPause() {
  // Zero means no ad end has been recorded yet, so the first pause may show an ad at once. With a
  // delay of 10 and an ad that ended at 50, a pause at 59 is refused and one at 60 passes.
  if (lastTimeAds <= 0) return true;
  // "At least": a gap equal to the delay passes (a hair of slack for the frame clock's sums).
  return Now() - lastTimeAds >= static_cast<double>(data()->regularAdsDelay) - 1e-6;
}

void Manager_Ads::ResumePause() {
  gameIsPaused = false;
  gameOnMenu = false;
  InitializeAdsOnGame();
}

void Manager_Ads::ChangeToMenuBehaviour() {
  if (AdsTimeCounter* clock = AdsTime.Get()) clock->StopAdsClock();
  gameIsPaused = false;
  gameOnMenu = true;
}

// Callers must have checked that ironSource is present and has an ad ready.
void Manager_Ads::ShowMediationInterstitial() {
  GetReadyToShowAd();
  mediationShowing_ = true;
  // Recorded now because the pause state may have changed by the time the ad closes.
  mediationLocation_ = gameIsPaused ? AdLocation::pause : AdLocation::game;
  ironSource->ShowAdVideo();
}

// On the mediation turn a missing ad is requested for later and AdMob steps in. On the AdMob turn
// there is no such fallback: a missing ad is only requested. The turn is counted in each case,
// even when nothing was shown.
void Manager_Ads::ShowAd() {
  const bool mediationTurn = data()->mediationIsFirst;
  IronSource_Controller* is = ironSource.Get();
  if (mediationTurn && is) {
    if (is->IsVideoAdAvailable()) {
      ShowMediationInterstitial();
      CheckNextAd();
      return;
    }
    is->InterstitialRequest();
  }
  if (Admob_Universal* admob = Admob.Get()) {
    if (admob->IsAdmobAdLoaded()) {
      GetReadyToShowAd();
      admob->ShowIntersitialAd();
    } else {
      admob->RequestInterstitial();
    }
  }
  CheckNextAd();
}

// Counts pause-ad turns and flips mediationIsFirst at the end of each network's share. With 1
// mediation and 3 AdMob turns, starting from step1 true and auxCounter 0, the first call reaches 1
// and passes the turn to AdMob. Calls two and three change nothing, and the fourth reaches 1 + 3,
// gives the turn back and resets the counter.
void Manager_Ads::CheckNextAd() {
  Data_Ads* d = data();
  // The flag has already flipped in the second step, so A and B trade places there; only their sum
  // is used then, and it stays the same.
  if (d->mediationIsFirst) {
    amountA = d->mediationConsecutiveAds;
    amountB = d->admobConsecutiveAds;
  } else {
    amountA = d->admobConsecutiveAds;
    amountB = d->mediationConsecutiveAds;
  }
  ++auxCounter;
  if (step1) {
    if (auxCounter >= amountA) {
      step1 = false;
      d->mediationIsFirst = !d->mediationIsFirst;
    }
  } else if (auxCounter >= amountA + amountB) {
    step1 = true;
    d->mediationIsFirst = !d->mediationIsFirst;
    auxCounter = 0;
  }
}

// Uses the mediation network alone and leaves the turn counter as it is, so these ads do not shift
// the pause rotation.
void Manager_Ads::ShowActionPhaseAd() {
  IronSource_Controller* is = ironSource.Get();
  if (!is) return;
  if (is->IsVideoAdAvailable())
    ShowMediationInterstitial();
  else
    is->InterstitialRequest();
}

bool Manager_Ads::IsVideoRewardAvailable() const {
  IronSource_Controller* is = ironSource.Get();
  return is && is->IsVideoRewardAvailable();
}

bool Manager_Ads::videoIsReady() const {
  IronSource_Controller* is = ironSource.Get();
  return is && is->IsVideoAdAvailable();
}

bool Manager_Ads::ShowVideoReward() {
  if (videoShowing_) {
    Log::Warning("Manager_Ads: a rewarded video is already playing");
    return false;
  }
  if (!IsVideoRewardAvailable()) return false;
  GetReadyToShowAd();
  // The flags are set before the show call because that call can report a failure straight away,
  // and OnMediationVideoShowFailed ignores it unless a video is marked as showing. In that case
  // the listeners have already heard false when this returns true.
  videoShowing_ = true;
  videoEarned_ = false;
  videoClosed_ = false;
  ironSource->ShowRewardVideo();
  return true;
}

// Reward and close can arrive in either order, and whichever comes second finishes the video. A
// reward on its own is only remembered, so the game stays muted until the close.
void Manager_Ads::OnMediationVideoRewarded() {
  if (!videoShowing_) return;
  videoEarned_ = true;
  if (videoClosed_) FinishVideoReward(true);
}

void Manager_Ads::OnMediationVideoClosed() {
  // A repeated close must not start a second grace period.
  if (!videoShowing_ || videoClosed_) return;
  videoClosed_ = true;
  if (videoEarned_) {
    FinishVideoReward(true);
    return;
  }
  // Some networks report the reward after the close: give it a moment before "no reward".
  StartRoutine(WaitForLateReward(), ROUTINE_REWARD_GRACE);
}

void Manager_Ads::OnMediationVideoShowFailed() {
  if (!videoShowing_) return;
  FinishVideoReward(false);
}

engine::Routine Manager_Ads::WaitForLateReward() {
  co_await RoutineUtil::WaitForUnscaledSeconds(REWARD_GRACE_SECONDS);
  if (videoShowing_) FinishVideoReward(videoEarned_);
}

void Manager_Ads::FinishVideoReward(bool success) {
  // A late reward finishes the video while the grace routine is still waiting. Stopping it keeps
  // it from ending a later video.
  StopRoutine(ROUTINE_REWARD_GRACE);
  videoShowing_ = false;
  VideoRewardCompleted(success);
}

void Manager_Ads::VideoRewardCompleted(bool success) {
  // The game is restored before listeners hear the result.
  GetReadyToGoBackToGame();
  OnVideoRewardCompleted.Raise(success);
}

void Manager_Ads::OnMediationInterstitialClosed() {
  // Ignores a close that belongs to no showing interstitial, so one ad records one end.
  if (!mediationShowing_) return;
  mediationShowing_ = false;
  AdsEnded(mediationLocation_);
}

void Manager_Ads::OnMediationInterstitialShowFailed() {
  if (!mediationShowing_) return;
  mediationShowing_ = false;
  // Nothing was seen: no ad end is recorded and the clock stays as after a missing ad,
  // but the game gets its sound and its buttons back.
  GetReadyToGoBackToGame();
  LaunchAdEndedEvent();
}

void Manager_Ads::GetReadyToShowAd() {
  if (GamePause* pause = GamePause::Find()) pause->Mute();
  // A finger held down when the ad opens may be lifted over the ad, so held controls are reset
  // here.
  if (PlayerCarControls* controls = PlayerCarControls::Find()) controls->ResetAllTouchInput();
}

void Manager_Ads::GetReadyToGoBackToGame() {
  // Back in a paused game, time is held at zero and the sound is not restored here. Otherwise the
  // sound comes back at once.
  if (gameIsPaused) {
    engine().time().SetTimeScale(0.0f);
  } else if (GamePause* pause = GamePause::Find()) {
    pause->Unmute();
  }
}

void Manager_Ads::AdsEnded(AdLocation location) {
  lastTimeAds = Now();
  GetReadyToGoBackToGame();
  LaunchAdEndedEvent();
  // Only an ad during play restarts the clock. After a pause ad it stays stopped until ResumePause
  // starts it.
  if (location == AdLocation::game) ResetAdsTime();
}

void Manager_Ads::LaunchAdEndedEvent() { OnAdEnded.Raise(); }

void Manager_Ads::ResetAdsTime() {
  AdsTimeCounter* clock = AdsTime.Get();
  if (!clock) return;
  // The clock still counts as started after its countdown, so without this stop StartAdsClock
  // would return at once.
  clock->StopAdsClock();
  InitAdsCounter();
  clock->StartAdsClock();
}

void Manager_Ads::Update() {
  // The AdMob adapter's callbacks, handed over through its two flags.
  Admob_Universal* admob = Admob.Get();
  if (!admob) return;
  if (admob->handeOnAdInterstitialClosedFlag.load(std::memory_order_acquire)) {
    // Cleared so that one close is handled in one frame only.
    admob->handeOnAdInterstitialClosedFlag.store(false, std::memory_order_relaxed);
    AdsEnded(admob->adlocation);
    GamePause* pause = GamePause::Find();
    // The panel comes back only if the game is still paused and the ad was opened from the pause
    // menu.
    if (pause && pause->IsPaused() && admob->admobFromPauseFlag) {
      pause->SetPausePanelVisible(true);
      admob->admobFromPauseFlag = false;
    }
  }
  if (admob->handleOnAdBannerFailedToLoadFlag.load(std::memory_order_acquire)) {
    admob->handleOnAdBannerFailedToLoadFlag.store(false, std::memory_order_relaxed);
    // The adapter may be destroyed during the delay, so the retry holds a Ref and checks it
    // instead of keeping the raw pointer.
    engine::Ref<Admob_Universal> ref(admob);
    Invoke(INVOKE_REQUEST_BANNER, BANNER_RETRY_DELAY, [ref] {
      if (Admob_Universal* a = ref.Get()) a->RequestBanner();
    });
  }
}

void Manager_Ads::OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode mode) {
  // Additive loads leave the current scene in place, so they do not change whether the player is
  // on the menu.
  if (mode != engine::LoadSceneMode::Single) return;
  GameFlow* flow = GameFlow::Find();
  const int gameIndex = flow ? flow->GameSceneIndex() : DEFAULT_GAME_SCENE_INDEX;
  // Entering the game scene only clears the menu flag; the clock waits for InitializeAdsOnGame.
  // Any other scene counts as menu and stops the clock, so no countdown carries over into it.
  if (scene.buildIndex() == gameIndex) {
    gameOnMenu = false;
    return;
  }
  gameOnMenu = true;
  if (AdsTimeCounter* clock = AdsTime.Get()) clock->StopAdsClock();
}

}  // namespace tarmac
