/*
 * Runs the ad manager and both networks against simulated ad services and a fake pause menu. The
 * tests cover whose turn it is at a pause, the gap between ads, the countdown during play, how
 * interstitials and rewarded videos end, load retries, consent and the limits on remote values.
 * Loads and callbacks arrive only as time is stepped, and changed settings are handed over with
 * SetSettings. Results are read from the fake pause state, event counts, request counts and the
 * log.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "ads/stupid_banner_admob_patch.h"
#include "ads/ui_time_counter.h"
#include "ads_fixture.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_sprite.h"

namespace tarmac::testing {
namespace {

// The turn of each pause-ad call, "M" mediation and "A" AdMob, read before the call.
std::string Turns(AdsFixture& f, int calls) {
  std::string turns;
  for (int i = 0; i < calls; ++i) {
    // ShowAd can pass the turn on, so reading it afterwards would move the letters by one call.
    turns += f.data->mediationIsFirst ? "M" : "A";
    f.ads->ShowAd();
  }
  return turns;
}

// With counts 1 and 3 the mediation turn lasts one call and AdMob's three, so the calls go M, AAA,
// M, AAA. Starting with AdMob gives AAA, M, AAA, M. A count of 0 acts like 1, so 0/0 simply
// alternates.
TEST_F(AdsFixture, PauseAdTurnsFollowTheCountsAlsoWhenNothingIsShown) {
  struct Case {
    int mediation, admob;
    bool mediationFirst;
    const char* turns;
  } cases[] = {
      {1, 3, true, "MAAAMAAAM"},  // the defaults: the worked table
      {1, 3, false, "AAAMAAAM"},
      {0, 3, true, "MAAMAAM"},  // a count of 0 still gets one call
      {3, 0, true, "MMMAMMMA"},
      {0, 0, true, "MAMA"},
      {2, 2, true, "MMAAMMAA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mediation) + "/" + std::to_string(c.admob));
    // The position within a turn is carried from call to call; without this reset a case would
    // start in the middle of the previous one's turn.
    ads->step1 = true;
    ads->auxCounter = 0;
    data->mediationConsecutiveAds = c.mediation;
    data->admobConsecutiveAds = c.admob;
    data->mediationIsFirst = c.mediationFirst;
    std::string expected = c.turns;
    EXPECT_EQ(Turns(*this, static_cast<int>(expected.size())), expected);
    EXPECT_FALSE(AdOnScreen()) << "no network had an ad ready";
  }
}

TEST_F(AdsFixture, MediationTurnFallsBackToAdmobAndStillCountsAsMediation) {
  // Both ready: the mediation turn shows the mediation ad and leaves AdMob's loaded.
  LoadBoth();
  ASSERT_TRUE(ironSource->IsVideoAdAvailable());
  ASSERT_TRUE(admob->IsAdmobAdLoaded());
  ads->ShowAd();
  EXPECT_TRUE(AdOnScreen());
  EXPECT_FALSE(ironSource->IsVideoAdAvailable());
  EXPECT_TRUE(admob->IsAdmobAdLoaded());
  // The mediation count is 1 by default, so a single call ends its turn.
  EXPECT_FALSE(data->mediationIsFirst);
  CloseAd();

  // A mediation turn without a mediation ad: AdMob's is shown, a mediation one is
  // requested, and the turn passes as after a mediation call.
  ads->step1 = true;
  ads->auxCounter = 0;
  data->mediationIsFirst = true;
  ASSERT_FALSE(ironSource->IsVideoAdAvailable());
  ads->ShowAd();
  EXPECT_TRUE(AdOnScreen());
  EXPECT_FALSE(admob->IsAdmobAdLoaded());
  EXPECT_FALSE(data->mediationIsFirst);
  EXPECT_EQ(ads->auxCounter, 1);
  CloseAd();
  // The request went out during the fallback, but its ad arrives only after the network's latency.
  Network(LATENCY);
  EXPECT_TRUE(ironSource->IsVideoAdAvailable()) << "the mediation interstitial was requested";
}

TEST_F(AdsFixture, NeitherNetworkReadyAsksBothToLoadAndShowsNothing) {
  int admobLoads = admob->interstitial()->loadsRequested();
  Network(LATENCY);  // AdMob's first load (from Init) arrives
  // Shown directly on the interstitial and not through ShowAd, so the ad is used up without
  // counting a turn.
  admob->interstitial()->Show();  // used up elsewhere
  CloseAd();
  ASSERT_FALSE(admob->IsAdmobAdLoaded());
  ASSERT_FALSE(ironSource->IsVideoAdAvailable());
  // Read after the close, because closing already asks for the next load and only the request made
  // by ShowAd should count below.
  int before = admob->interstitial()->loadsRequested();
  ads->ShowAd();
  EXPECT_FALSE(AdOnScreen());
  EXPECT_GT(admob->interstitial()->loadsRequested(), before);
  EXPECT_GE(before, admobLoads);
  // The call counts towards the turn although nothing was shown.
  EXPECT_EQ(ads->auxCounter, 1);
  Network(LATENCY);
  EXPECT_TRUE(ironSource->IsVideoAdAvailable());
  EXPECT_TRUE(admob->IsAdmobAdLoaded());
}

TEST_F(AdsFixture, MinimumGapIsAtLeastTheDelay) {
  EXPECT_TRUE(ads->CheckMinTimeBetweenAdsOnPause()) << "no ad end recorded yet";
  LoadBoth();
  ads->ShowActionPhaseAd();
  CloseAd();
  // The end of the ad is what starts the gap, so it must have been recorded by the close.
  ASSERT_GT(ads->lastTimeAds, 0);
  struct Case {
    double after;
    bool passes;
  } cases[] = {{9.9, false}, {10.0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after);
    ads->lastTimeAds = test->time().realtimeSinceStartup();
    test.Step(1, c.after);
    EXPECT_EQ(ads->CheckMinTimeBetweenAdsOnPause(), c.passes);
  }
  // Through the pause: at 9.9 s nothing is asked for.
  LoadBoth();
  ads->lastTimeAds = test->time().realtimeSinceStartup();
  test.Step(1, 9.9);
  // ShowAd counts a call even when no ad is ready, so an unchanged counter proves that it was not
  // reached.
  int turn = ads->auxCounter;
  ads->ChangeToPauseBehaviour();
  EXPECT_FALSE(AdOnScreen());
  EXPECT_EQ(ads->auxCounter, turn);
}

// A banner without a usable counter gives "(no label)" and not "(none)", so a broken banner cannot
// pass for an absent one.
std::string BannerText(AdsTimeCounter* clock) {
  engine::GameObject* banner = clock->timeBetweenAdsBannerInstance.Get();
  if (!banner) return "(none)";
  UI_TimeCounter* counter = banner->GetComponent<UI_TimeCounter>();
  return counter && counter->counterLabel ? counter->counterLabel->text : "(no label)";
}

TEST_F(AdsFixture, ActionPhaseCountsDownInRealTimeAndAsksForTheMediationAd) {
  LoadBoth();
  ads->InitializeAdsOnGame();
  EXPECT_FLOAT_EQ(clock->timeBetweenAds, 165.0f);
  // Half the wait at time scale 0: the clock runs on real time.
  test->time().SetTimeScale(0.0f);
  // 80 s at scale 0 and 84.8 s at scale 1 make 164.8 s, just short of 165. Another 0.4 s brings
  // the banner with 3, 3 s more bring it to 0 at 168.2 s, and the ad follows by 169.2 s.
  test.StepSeconds(80.0);
  test->time().SetTimeScale(1.0f);
  test.StepSeconds(84.8);
  EXPECT_EQ(BannerText(clock), "(none)");
  test.StepSeconds(0.4);
  EXPECT_EQ(BannerText(clock), "Ad in 3");
  test.StepSeconds(3.0);
  EXPECT_EQ(BannerText(clock), "Ad in 0");
  EXPECT_FALSE(AdOnScreen());
  test.StepSeconds(1.0);
  EXPECT_TRUE(AdOnScreen()) << "the mediation interstitial at 169 s";
  EXPECT_EQ(BannerText(clock), "(none)");
  EXPECT_TRUE(admob->IsAdmobAdLoaded()) << "AdMob is never used for the action phase";
  EXPECT_TRUE(pause.muted);
  // Closing it during play re-arms the clock with the full delay.
  CloseAd();
  EXPECT_FALSE(pause.muted);
  EXPECT_TRUE(clock->started);
  // Short of the full 165 s, so a clock that had kept some of its earlier time would already show
  // the banner.
  test.StepSeconds(160.0);
  EXPECT_EQ(BannerText(clock), "(none)");
}

TEST_F(AdsFixture, PausingDuringTheCountdownRemovesTheBannerAndResumingStartsAgain) {
  LoadBoth();
  ads->InitializeAdsOnGame();
  test.StepSeconds(166.0);
  ASSERT_NE(BannerText(clock), "(none)");
  // A recent ad end: this pause shows nothing, so any ad would be the action phase's.
  ads->lastTimeAds = test->time().realtimeSinceStartup() - 1.0;
  ads->ChangeToPauseBehaviour();
  EXPECT_EQ(BannerText(clock), "(none)");
  // Longer than the rest of the countdown, so a countdown still running behind the pause would
  // have shown its ad by now.
  test.StepSeconds(10.0);
  EXPECT_FALSE(AdOnScreen());
  ads->ResumePause();
  // Resuming counts from zero: no banner after 164.5 s, then one at 165.5 s. A clock that had kept
  // its 166 s would show it at once.
  test.StepSeconds(164.5);
  EXPECT_EQ(BannerText(clock), "(none)");
  test.StepSeconds(1.0);
  EXPECT_EQ(BannerText(clock), "Ad in 3");
}

TEST_F(AdsFixture, DevelopmentBuildWaitsSixtySeconds) {
  // Has to be set first, because InitializeAdsOnGame picks the wait: 60 s here instead of 165.
  test->app().SetDevelopmentBuild(true);
  ads->InitializeAdsOnGame();
  EXPECT_FLOAT_EQ(clock->timeBetweenAds, 60.0f);
  test.StepSeconds(60.5);
  EXPECT_EQ(BannerText(clock), "Ad in 3");
}

TEST_F(AdsFixture, AdmobAdFromThePauseBringsThePanelBackOnceAndKeepsTheGameFrozen) {
  struct Case {
    double closeDelay;  // the player closes as soon as the button shows
    const char* panelBackBy;
  } cases[] = {{0.5, "the close"}, {3.0, "the 2 s safety routine"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panelBackBy);
    settings.closeDelay = c.closeDelay;
    engine::AdNetworks::Of(test.engine()).SetSettings(settings);
    ads->step1 = true;
    ads->auxCounter = 0;
    data->mediationIsFirst = false;  // AdMob's turn
    // Zero means that no ad end is recorded; otherwise the ad closed in the first case could block
    // the second through the minimum gap.
    ads->lastTimeAds = 0;
    LoadBoth();
    int ended = 0;
    // The handler refers to a local of this round, so it is removed through its owner before the
    // round ends.
    ads->OnAdEnded.Add([&ended] { ++ended; }, this);
    // The pause menu: panel shown, audio paused, its flag set; then the ads; then time 0.
    pause = FakePause{};
    pause.paused = pause.muted = pause.panelVisible = true;
    ads->ChangeToPauseBehaviour();
    // Time stops only after the ad was asked for, so the panel has to come back while game time
    // stands still.
    test->time().SetTimeScale(0.0f);
    EXPECT_TRUE(AdOnScreen());
    EXPECT_FALSE(pause.panelVisible);
    EXPECT_TRUE(admob->admobFromPauseFlag);
    CloseAd();
    // Leads past the 2 s of the safety routine in both cases, so that a second return of the panel
    // would be counted.
    test.StepSeconds(3.0);
    EXPECT_TRUE(pause.panelVisible);
    EXPECT_EQ(pause.panelShown, 1) << "shown again once, not by both paths";
    EXPECT_FALSE(admob->admobFromPauseFlag);
    EXPECT_EQ(admob->adlocation, AdLocation::pause);
    EXPECT_FLOAT_EQ(test->time().timeScale(), 0.0f);
    EXPECT_TRUE(pause.muted) << "the audio stays paused behind the pause menu";
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(clock->started) << "an ad of the pause does not re-arm the clock";
    EXPECT_GT(ads->lastTimeAds, 0);
    ads->OnAdEnded.RemoveOwner(this);
    test->time().SetTimeScale(1.0f);
  }
}

TEST_F(AdsFixture, AdmobAdOpenedDuringPlayRecordsGameAndReArmsTheClock) {
  LoadBoth();
  // Without a pause screen the ad is recorded as one of the game, so its close starts the clock
  // again and gives the sound back, unlike an ad of the pause.
  pause.hasScreen = false;
  ads->GetReadyToShowAd();
  admob->ShowIntersitialAd();
  Network(0);
  EXPECT_EQ(admob->adlocation, AdLocation::game);
  CloseAd();
  EXPECT_TRUE(clock->started);
  EXPECT_FALSE(pause.muted);
}

TEST_F(AdsFixture, MediationInterstitialEndsExactlyOnceWhetherClosedOrFailed) {
  int ended = 0;
  ads->OnAdEnded.Add([&ended] { ++ended; }, this);
  LoadBoth();
  pause.paused = true;
  ads->ChangeToPauseBehaviour();  // the mediation turn, ready
  ASSERT_TRUE(AdOnScreen());
  EXPECT_TRUE(ads->mediationInterstitialShowing());
  CloseAd();
  // Leaves time for a second, late end to arrive and be counted.
  Network(1.0);
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(ads->mediationInterstitialShowing());
  EXPECT_GT(ads->lastTimeAds, 0) << "the mediation ad's end is recorded";
  EXPECT_TRUE(pause.muted) << "still paused";

  // A show that fails gives the sound back and ends once, recording no ad end.
  settings.failureRate = 1.0;
  engine::AdNetworks::Of(test.engine()).SetSettings(settings);
  settings.failureRate = 0.0;
  ads->ResumePause();
  pause = FakePause{};
  double last = ads->lastTimeAds;
  // Failure is switched off while this ad loads and on again just before the show, so the ad is
  // ready and only its show fails.
  ironSource->InterstitialRequest();
  engine::AdNetworks::Of(test.engine()).SetSettings(settings);
  Network(LATENCY);
  ASSERT_TRUE(ironSource->IsVideoAdAvailable());
  settings.failureRate = 1.0;
  engine::AdNetworks::Of(test.engine()).SetSettings(settings);
  ads->ShowActionPhaseAd();
  EXPECT_TRUE(pause.muted);
  Network(1.0);
  EXPECT_FALSE(AdOnScreen());
  EXPECT_EQ(ended, 2);
  EXPECT_FALSE(pause.muted);
  // A failed show must not count as an ad end, or the minimum gap could refuse the next pause its
  // ad although the player saw none.
  EXPECT_EQ(ads->lastTimeAds, last);
  ads->OnAdEnded.RemoveOwner(this);
}

TEST_F(AdsFixture, RewardedVideoReportsItsResultExactlyOnceAndGivesTheSoundBack) {
  enum class End { Watched, ClosedEarly, ShowFails };
  struct Case {
    End end;
    bool success;
  } cases[] = {{End::Watched, true}, {End::ClosedEarly, false}, {End::ShowFails, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.end));
    settings.failureRate = 0;
    engine::AdNetworks::Of(test.engine()).SetSettings(settings);
    Network(10.0);  // the network keeps a video loaded by itself
    // Checked again in each case, because the video of the previous case has been used up.
    ASSERT_TRUE(ads->IsVideoRewardAvailable());
    ads->ChangeToMenuBehaviour();  // the workshop
    pause = FakePause{};
    std::vector<bool> results;
    ads->OnVideoRewardCompleted.Add([&results](bool ok) { results.push_back(ok); }, this);
    if (c.end == End::ShowFails) {
      settings.failureRate = 1.0;
      engine::AdNetworks::Of(test.engine()).SetSettings(settings);
    }
    ASSERT_TRUE(ads->ShowVideoReward());
    EXPECT_TRUE(pause.muted);
    // The two times lie on either side of the reward: 15.1 s earns it, 5 s does not.
    if (c.end == End::Watched) test.StepSeconds(15.1);
    if (c.end == End::ClosedEarly) test.StepSeconds(5.0);
    // A show that failed leaves no overlay, so there may be nothing to close.
    if (engine::AdOverlay* overlay = engine::AdOverlay::Current(test.engine())) overlay->Close();
    Network(0.1);
    // The results are counted only after REWARD_GRACE_SECONDS has run out, so a result sent at the
    // close and another sent after the wait would both be seen.
    test.StepSeconds(Manager_Ads::REWARD_GRACE_SECONDS + 0.5);
    Network(0.1);
    // Fatal, because results[0] below needs an entry.
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], c.success);
    EXPECT_FALSE(pause.muted);
    EXPECT_FALSE(ads->videoRewardShowing());
    ads->OnVideoRewardCompleted.RemoveOwner(this);
  }
}

TEST_F(AdsFixture, NoRewardedVideoReturnsFalseAndTouchesNothing) {
  settings.fillRate = 0;
  engine::AdNetworks::Of(test.engine()).SetSettings(settings);
  // A fresh network that never fills.
  test.engine().Destroy(ads->gameObject());
  // The old objects go during this step, before Build creates their successors under the new fill
  // rate.
  test.Step();
  Build(true);
  Network(LATENCY);
  int events = 0;
  ads->OnVideoRewardCompleted.Add([&events](bool) { ++events; }, this);
  EXPECT_FALSE(ads->IsVideoRewardAvailable());
  EXPECT_FALSE(ads->ShowVideoReward());
  Network(1.0);
  EXPECT_EQ(events, 0);
  EXPECT_FALSE(pause.muted);
  EXPECT_FALSE(AdOnScreen());
}

TEST_F(AdsFixture, FailedAdmobLoadsBackOffFromFiveSecondsToFiveMinutes) {
  Network(LATENCY);  // the first load (from Init) fills
  admob->interstitial()->Show();
  settings.fillRate = 0;  // offline from now on
  engine::AdNetworks::Of(test.engine()).SetSettings(settings);
  CloseAd();  // the close asks for the next at once
  Network(LATENCY);  // that load fails
  // Each failure doubles the wait from 5 s up to 160; the next step would be 320 and is held at
  // 300, where it stays.
  const double expected[] = {5, 10, 20, 40, 80, 160, 300, 300};
  for (double delay : expected) {
    SCOPED_TRACE(delay);
    int loads = admob->interstitial()->loadsRequested();
    // The two steps lie 0.2 s before and after the due time, so the retry is pinned to the delay
    // from both sides.
    test.StepSeconds(delay - 0.2);
    EXPECT_EQ(admob->interstitial()->loadsRequested(), loads) << "retried too early";
    test.StepSeconds(0.4);
    EXPECT_EQ(admob->interstitial()->loadsRequested(), loads + 1);
    // Lets this retry fail too, which starts the next wait.
    Network(LATENCY);
  }
  settings.fillRate = 1;
  engine::AdNetworks::Of(test.engine()).SetSettings(settings);
  // The new fill rate does not shorten the wait already running; the next try still comes after
  // 300 s.
  test.StepSeconds(300.5);
  Network(LATENCY);
  EXPECT_TRUE(admob->IsAdmobAdLoaded());
  EXPECT_FLOAT_EQ(admob->retryDelay(), Admob_Universal::RETRY_FIRST_DELAY) << "a load resets the back-off";
}

TEST_F(AdsFixture, FailedBannerIsRequestedAgainAfterFiveSecondsOfGameTime) {
  settings.fillRate = 0;
  engine::AdNetworks::Of(test.engine()).SetSettings(settings);
  test.engine().Destroy(ads->gameObject());
  test.Step();
  // Cleared so that only the requests of the newly built objects are counted.
  test.log.Clear();
  Build(true);
  Network(LATENCY);
  test.Step();
  EXPECT_EQ(test.log.CountContaining("Requesting AdmobBanner"), 1);
  test->time().SetTimeScale(0.0f);
  // At scale 0 these 10 s are real time only. The retry needs game time, unlike the countdown of
  // the action phase, and comes after the 5.2 s that follow.
  test.StepSeconds(10.0);
  EXPECT_EQ(test.log.CountContaining("Requesting AdmobBanner"), 1) << "game time stood still";
  test->time().SetTimeScale(1.0f);
  test.StepSeconds(5.2);
  EXPECT_EQ(test.log.CountContaining("Requesting AdmobBanner"), 2);
}

TEST_F(AdsFixture, BannerPatchTakesTheBannersHeightAndHidesWithIt) {
  engine::GameObject* patchObject = test.Create("Patch");
  auto* image = patchObject->AddComponent<engine::UISprite>();
  image->visible = false;
  image->width = 1280;
  auto* patch = patchObject->AddComponent<StupidBannerAdmobPatch>();
  patch->spBannerPatch = image;
  patch->OnBannerLoaded(150.0f);
  EXPECT_FLOAT_EQ(image->height, 150.0f);
  // Only the height is taken from the banner; the patch keeps its own width.
  EXPECT_FLOAT_EQ(image->width, 1280.0f);
  EXPECT_TRUE(image->visible);
  admob->HideBanner();
  EXPECT_FALSE(image->visible);
}

// Replaces the usual set-up with Build(false), so the networks stay uninitialised until a test
// gives consent.
class AdsConsentTest : public AdsFixture {
 public:
  void SetUp() override { Build(false); }
};

TEST_F(AdsConsentTest, NetworksStartOnlyAfterConsentWithOneSubscription) {
  EXPECT_FALSE(ads->initialize);
  EXPECT_FALSE(ads->gameOnMenu) << "false until Init";
  EXPECT_EQ(admob->interstitial(), nullptr);
  int subscribers = Consent::GDPRAccepted.Count();
  // Called twice on purpose: a second subscription would raise the count taken above.
  ads->CheckInitDependencies();
  ads->CheckInitDependencies();
  EXPECT_EQ(Consent::GDPRAccepted.Count(), subscribers);
  // The acceptance is stored before the event is raised, so a handler that checks it finds consent
  // given.
  Consent::SetAccepted(test.engine(), true);
  Consent::GDPRAccepted.Raise();
  EXPECT_TRUE(ads->initialize);
  EXPECT_TRUE(ads->gameOnMenu);
  ASSERT_NE(admob->interstitial(), nullptr);
  EXPECT_EQ(admob->interstitial()->loadsRequested(), 1);
  Consent::GDPRAccepted.Raise();
  EXPECT_EQ(admob->interstitial()->loadsRequested(), 1) << "initialised once";
  ads->gameObject()->SetActive(false);
  // The event belongs to no single object and outlives this one, so a handler left behind could be
  // called after the manager is gone.
  EXPECT_FALSE(Consent::GDPRAccepted.HasOwner(ads));
}

TEST(DataAdsTest, RemoteValuesAreBounded) {
  engine::testing::TestEngine test;
  Data_Ads* d = test.Create("Data")->AddComponent<Data_Ads>();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Negative and non-finite values are refused and leave 10 and 165 in place. Others are taken but
  // limited, the regular delay to 1 to 600 and the action phase to 30 to 1800: 20 gives 20 and 30,
  // 0 gives 1 and 30, 1e6 gives 600 and 1800.
  struct Case {
    double value;
    bool taken;
    float regular, action;  // the values in force afterwards
  } cases[] = {
      {nan, false, 10, 165},  {inf, false, 10, 165},   {-1, false, 10, 165}, {20, true, 20, 30},
      {0, true, 1, 30},       {1e6, true, 600, 1800},  {90, true, 90, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // Put back for each case, so a refused value shows as these two unchanged.
    d->regularAdsDelay = 10;
    d->actionPhaseDelay = 165;
    EXPECT_EQ(d->SetRegularAdsDelay(c.value), c.taken);
    EXPECT_EQ(d->SetActionPhaseDelay(c.value), c.taken);
    EXPECT_FLOAT_EQ(d->regularAdsDelay, c.regular);
    EXPECT_FLOAT_EQ(d->actionPhaseDelay, c.action);
  }
  // The counts follow the same pattern: negative is refused, 0 is taken as it is, and 1000 is cut
  // to MAX_CONSECUTIVE_ADS while the setter still returns true.
  EXPECT_FALSE(d->SetMediationConsecutiveAds(-2));
  EXPECT_EQ(d->mediationConsecutiveAds, 1);
  EXPECT_TRUE(d->SetAdmobConsecutiveAds(0));
  EXPECT_EQ(d->admobConsecutiveAds, 0);
  EXPECT_TRUE(d->SetAdmobConsecutiveAds(1000));
  EXPECT_EQ(d->admobConsecutiveAds, Data_Ads::MAX_CONSECUTIVE_ADS);
}

}  // namespace
}  // namespace tarmac::testing
