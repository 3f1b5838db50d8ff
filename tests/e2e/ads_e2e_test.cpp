// The ads in the running game, headless, with the stand-in networks calling back on
// their own threads after a real load latency: the pause interstitial and its turns,
// the gap, the action-phase countdown, the rewarded video, the banner and its patch,
// and "no fill".
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ads/admob_universal.h"
#include "ads/ads_time_counter.h"
#include "ads/iron_source_controller.h"
#include "ads/manager_ads.h"
#include "ads/ui_time_counter.h"
#include "app/manager_scenario_loader.h"
#include "menus/gui_game_menu.h"
#include "menus/manager_game_menu.h"
#include "platform/ads/ad_banner_view.h"
#include "platform/ads/ad_overlay.h"
#include "platform/audio/audio_listener.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_sprite.h"
#include "platform/runtime/ui_object_locator.h"
#include "platform/ui/ui_system.h"
#include "scripted_game.h"
#include "vehicle/manager_car_loader.h"
#include "vehicle/vehicle_varnel_input.h"

namespace tarmac::e2e {
namespace {

using Settings = std::vector<std::pair<std::string, std::string>>;

// Start is called by each test instead of a SetUp, because the tests differ in ad networks and
// build type. `ended` collects the id of the thread on which each ad's end was reported, so a test
// can check both how many ads ended and that the report came on the main thread.
class AdsE2ETest : public ::testing::Test {
 protected:
  void Start(Settings adNetworks, bool dev = false) {
    game = std::make_unique<ScriptedGame>(
        dir.path(), ScriptedGame::Options{.consentGiven = true, .adNetworks = std::move(adNetworks)});
    game->engine().app().SetDevelopmentBuild(dev);
    ASSERT_TRUE(game->WaitForScene(1));
    ASSERT_TRUE(game->DriveUntilSetUp("BtFreeMode"));
    ads = Manager_Ads::instance();
    menu = Manager_GameMenu::instance();
    ASSERT_TRUE(ads && menu && ads->Admob && ads->ironSource && ads->AdsTime);
    ads->OnAdEnded.Add([this] { ended.push_back(std::this_thread::get_id()); }, this);
  }
  void TearDown() override {
    // `ended` is declared after `game` and so is destroyed before it; the listener that writes to
    // it has to be gone by then. `ads` is still null when Start stopped at an earlier check.
    if (ads) ads->OnAdEnded.RemoveOwner(this);
  }

  // Frames until `done`, with the networks' threads given real time to answer.
  bool WaitFor(const std::function<bool()>& done, double wallSeconds = 10.0) {
    // The limit is in wall clock time because the networks answer on real threads, while Step only
    // moves the game on. The short sleep gives those threads a chance to run, and the last call of
    // `done` still counts an answer that came with the final frame.
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    while (std::chrono::steady_clock::now() < until) {
      if (done()) return true;
      game->Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  void StepSeconds(double s) {
    // Adding 0.5 before the cast rounds to the nearest whole number of frames instead of always
    // down.
    int frames = static_cast<int>(s / engine::testing::TestEngine::FRAME + 0.5);
    game->Step(frames);
  }
  bool BothReady() { return ads->videoIsReady() && ads->Admob->IsAdmobAdLoaded(); }
  engine::AdOverlay* Overlay() { return engine::AdOverlay::Current(game->engine()); }
  // The player waits for the close button and taps it; the end reaches the game.
  void CloseAd() {
    ASSERT_TRUE(WaitFor([&] { return Overlay() && Overlay()->closeButtonShown(); }));
    // Taken before the click, so that only an end reported after it counts and not one left from
    // an earlier ad.
    size_t before = ended.size();
    game->Play("0 click BtAdClose\n");
    ASSERT_TRUE(WaitFor([&] { return ended.size() > before; })) << "the ad never ended; overlay "
        << (Overlay() ? "still there" : "gone") << "; log: " << DumpLog();
    game->Step(2);
  }
  std::string DumpLog() {
    std::string out;
    for (auto& e : game->log().Entries())
      if (e.message.find("Interstitial") != std::string::npos || e.message.find("Admob") != std::string::npos ||
          e.message.find("script") != std::string::npos)
        out += e.message + "\n";
    return out;
  }
  bool Listening() { return !engine::AudioListener::pause(game->engine()); }
  VehicleVarnelInput* Input() {
    engine::GameObject* car = Manager_CarLoader::instance()->playerCar();
    return car ? car->GetComponent<VehicleVarnelInput>() : nullptr;
  }
  std::string BannerText() {
    // The reference reads empty once the banner has been destroyed, so "(none)" stands both for a
    // banner not yet shown and for one already removed. "(no label)" keeps a banner without text
    // apart from these.
    engine::GameObject* b = ads->AdsTime->timeBetweenAdsBannerInstance.Get();
    if (!b) return "(none)";
    UI_TimeCounter* c = b->GetComponent<UI_TimeCounter>();
    return c && c->counterLabel ? c->counterLabel->text : "(no label)";
  }

  TempDataDir dir;
  std::unique_ptr<ScriptedGame> game;
  Manager_Ads* ads = nullptr;
  Manager_GameMenu* menu = nullptr;
  std::vector<std::thread::id> ended;
};

const Settings FAST = {{"fill", "1"}, {"latency", "0.05:0.15"}};

TEST_F(AdsE2ETest, PauseInterstitialsTakeTurnsWithTheGapAndEndOnTheMainThread) {
  Start(FAST);
  std::string turns;
  // Far enough in the past that the first pause has no gap to wait for: even at time 0 the
  // difference is 100 seconds.
  double lastClose = -100;
  for (int pause = 0; pause < 5; ++pause) {
    SCOPED_TRACE(pause);
    ASSERT_TRUE(WaitFor([&] { return BothReady(); }, 20.0)) << "the networks never loaded";
    double now = game->engine().time().realtimeSinceStartup();
    // Steps only what is left of the ten-second gap, plus a small margin: 4 seconds after the last
    // close it steps 6.1 more.
    if (now - lastClose < 10.0) StepSeconds(10.0 - (now - lastClose) + 0.1);
    // Whose turn it was is read from what got used up. If the mediation network's video was ready
    // before the pause and is not ready after it, that network showed the ad ("M"); otherwise it
    // was Admob ("A"). Both must be loaded beforehand, or a missing ad could pass for a turn.
    bool mediationReadyBefore = ads->videoIsReady();
    // A finger of the player's holds the gas pedal down through the pause.
    auto gas = engine::LocateUIObject(game->engine(), "BtGas");
    ASSERT_TRUE(gas);
    std::string at = std::to_string(gas->x) + " " + std::to_string(gas->y);
    game->Play("0 touch 7 " + at + " began\n");
    ASSERT_TRUE(Input() && Input()->isGas);
    game->Play("0 click BtPause\n");
    ASSERT_TRUE(menu->gameIsPaused);
    ASSERT_NE(Overlay(), nullptr) << "the pause shows an interstitial at once";
    EXPECT_FALSE(Input()->isGas) << "no pedal stays pressed under the ad";
    EXPECT_FALSE(Listening());
    turns += (mediationReadyBefore && !ads->videoIsReady()) ? "M" : "A";
    game->Play("0 touch 7 " + at + " ended\n");  // the finger leaves the screen
    CloseAd();
    // The networks call back on their own threads, so this holds only if the end was handed over
    // to the main thread before the game heard of it.
    EXPECT_EQ(ended.back(), std::this_thread::get_id());
    EXPECT_TRUE(menu->guiGameMenu->pnPause->activeSelf()) << "the pause panel is back";
    EXPECT_FLOAT_EQ(game->engine().time().timeScale(), 0.0f);
    EXPECT_FALSE(Listening()) << "the sound stays paused behind the pause menu";
    EXPECT_FALSE(ads->AdsTime->started);
    lastClose = game->engine().time().realtimeSinceStartup();
    game->Play("0 click BtResume\n");
    EXPECT_TRUE(Listening());
    EXPECT_FALSE(Input()->isGas);
    // One try inside the gap is enough. It shows no ad and leaves lastClose as it was, so the next
    // round still measures from the last real ad.
    if (pause == 0) {
      // Five seconds after that ad: a pause shows none.
      StepSeconds(5.0);
      game->Play("0 click BtPause\n");
      EXPECT_EQ(Overlay(), nullptr);
      EXPECT_TRUE(menu->guiGameMenu->pnPause->activeSelf());
      game->Play("0 click BtResume\n");
    }
  }
  // Mediation takes the first turn and Admob the next three. The fifth pause is there to see the
  // turn come back to mediation.
  EXPECT_EQ(turns, "MAAAM");
  EXPECT_EQ(ended.size(), 5u);
}

TEST_F(AdsE2ETest, UnpausedPlayCountsDownThenShowsTheActionPhaseAd) {
  Start(FAST);
  // The clock started when the game was asked for, before the scene had loaded.
  ASSERT_TRUE(ads->AdsTime->started);
  double start = ads->AdsTime->startedAt;
  // Takes off the time that has already passed since the clock started: with 4 seconds gone it
  // steps 160.5. That ends just before the countdown banner is due.
  StepSeconds(164.5 - (game->engine().time().realtimeSinceStartup() - start));
  EXPECT_EQ(BannerText(), "(none)");
  std::vector<std::string> seen;
  ASSERT_TRUE(WaitFor([&] {
    std::string t = BannerText();
    // Each text stays up for many frames, so it is stored only when it differs from the last one.
    // The whole countdown then comes down to four entries.
    if (t != "(none)" && (seen.empty() || seen.back() != t)) seen.push_back(t);
    return Overlay() != nullptr;
  }, 60.0));
  EXPECT_EQ(seen, (std::vector<std::string>{"Ad in 3", "Ad in 2", "Ad in 1", "Ad in 0"}));
  EXPECT_EQ(BannerText(), "(none)");
  EXPECT_FALSE(Listening());
  CloseAd();
  EXPECT_TRUE(Listening()) << "the sound is back after an ad during play";
  EXPECT_FALSE(Input()->isGas);
  EXPECT_TRUE(ads->AdsTime->started) << "the clock is re-armed";
}

TEST_F(AdsE2ETest, DevelopmentBuildCountsDownAfterSixtySecondsAndAPauseRemovesTheBanner) {
  Start(FAST, true);
  ASSERT_TRUE(WaitFor([&] { return BannerText() != "(none)"; }, 60.0));
  EXPECT_NEAR(ads->AdsTime->timeBetweenAds, 60.0f, 1e-3);
  // Makes the game believe that an ad was shown just now, so the gap keeps the pause from showing
  // one. Any overlay seen later could then only come from the countdown.
  ads->lastTimeAds = game->engine().time().realtimeSinceStartup();  // no pause ad now
  game->Play("0 click BtPause\n");
  EXPECT_EQ(BannerText(), "(none)");
  // Longer than the countdown, which begins at 3, so an ad that had survived the pause would have
  // appeared by now.
  StepSeconds(6.0);
  EXPECT_EQ(Overlay(), nullptr) << "no action-phase ad after a pause";
  game->Play("0 click BtResume\n");
}

TEST_F(AdsE2ETest, RewardedVideoShowsItsProgressAndRewardsOnceOnTheMainThread) {
  Start(FAST);
  ASSERT_TRUE(WaitFor([&] { return ads->IsVideoRewardAvailable(); }));
  std::vector<std::pair<bool, std::thread::id>> results;
  ads->OnVideoRewardCompleted.Add([&](bool ok) { results.emplace_back(ok, std::this_thread::get_id()); }, this);
  ASSERT_TRUE(ads->ShowVideoReward());
  ASSERT_NE(Overlay(), nullptr);
  EXPECT_EQ(Overlay()->kind(), engine::AdOverlay::Kind::RewardedVideo);
  // Half of a fifteen-second video, hence the progress of 0.5. The 8 seconds after it bring the
  // total to 15.5, past the end, before the close button is clicked.
  StepSeconds(7.5);
  EXPECT_NEAR(Overlay()->progress(), 0.5f, 0.05f);
  StepSeconds(8.0);
  game->Play("0 click BtAdClose\n");
  ASSERT_TRUE(WaitFor([&] { return !results.empty(); }));
  // Further frames after the first result, so that a second reward for the same video would be
  // caught by the count below.
  StepSeconds(2.0);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_TRUE(results[0].first);
  EXPECT_EQ(results[0].second, std::this_thread::get_id());
  EXPECT_TRUE(Listening());
  ads->OnVideoRewardCompleted.RemoveOwner(this);
}

TEST_F(AdsE2ETest, BannerSitsAtTheBottomAndThePatchMatchesItsHeight) {
  Start(FAST);
  auto* view = game->engine().FindObjectOfType<engine::AdBannerView>();
  ASSERT_NE(view, nullptr);
  // The strip appears only once a network thread has delivered a banner, so its size cannot be
  // checked straight after Start.
  ASSERT_TRUE(WaitFor([&] { return view->stripVisible(); }));
  game->Step(2);
  engine::GameObject* strip = game->Find(engine::AdBannerView::STRIP);
  ASSERT_NE(strip, nullptr);
  engine::Rect r = strip->GetComponent<engine::UISprite>()->screenRect();
  engine::Vec2 screen = engine::UISystem::Of(game->engine()).screenSize();
  float height = engine::AdBannerView::SmartBannerHeightPixels(screen);
  EXPECT_NEAR(r.y, 0.0f, 0.5f);
  EXPECT_NEAR(r.height, height, 0.5f);
  EXPECT_NEAR(r.width, screen.x, 0.5f);
  engine::GameObject* patch = game->Find("SpBannerPatch");
  ASSERT_NE(patch, nullptr);
  auto* image = patch->GetComponent<engine::UISprite>();
  EXPECT_TRUE(image->visible);
  // Strip and patch are each compared with the same computed height and the same bottom edge, so
  // the patch covers exactly the band that the banner takes.
  EXPECT_NEAR(image->screenRect().height, height, 0.5f);
  EXPECT_NEAR(image->screenRect().y, 0.0f, 0.5f);
}

TEST_F(AdsE2ETest, NoFillShowsNothingAndLeavesNothingStuck) {
  // The development build is used for its sixty-second countdown, which the 66 seconds stepped
  // further down run past.
  Start({{"fill", "0"}, {"latency", "0.05:0.1"}}, true);
  StepSeconds(12.0);  // the first mediation request has been answered
  game->Play("0 click BtPause\n");
  EXPECT_EQ(Overlay(), nullptr);
  EXPECT_TRUE(menu->guiGameMenu->pnPause->activeSelf());
  game->Play("0 click BtResume\n");
  EXPECT_FLOAT_EQ(game->engine().time().timeScale(), 1.0f);
  EXPECT_TRUE(Listening());
  StepSeconds(66.0);  // the countdown ran out: an ad was asked for, none came
  EXPECT_EQ(Overlay(), nullptr);
  EXPECT_EQ(BannerText(), "(none)");
  EXPECT_TRUE(Listening());
  EXPECT_FALSE(ads->mediationInterstitialShowing());
  EXPECT_FALSE(ads->IsVideoRewardAvailable());
  // With no video loaded the call has to refuse at once with false; no overlay opens and no end is
  // reported.
  EXPECT_FALSE(ads->ShowVideoReward());
  EXPECT_FALSE(game->engine().FindObjectOfType<engine::AdBannerView>()->stripVisible());
  // An end reported without an ad would be as wrong as a missing one, since the game acts on it by
  // restoring its state.
  EXPECT_TRUE(ended.empty());
}

}  // namespace
}  // namespace tarmac::e2e
