#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/admob_universal.h"
#include "ads/ads_time_counter.h"
#include "ads/data_ads.h"
#include "ads/fyber_zeph.h"
#include "ads/iron_source_controller.h"
#include "ads/iron_source_interstitial.h"
#include "ads/iron_source_video.h"
#include "ads/manager_ads.h"
#include "app/game_install.h"
#include "game_base/consent.h"
#include "game_base/game_pause.h"
#include "menus/manager_game_menu.h"
#include "platform/ads/ad_networks.h"
#include "platform/ads/ad_overlay.h"
#include "platform/ads/manual_ad_dispatcher.h"
#include "support/test_engine.h"

namespace tarmac::testing {

// The pause menu as the ads see it, with what they did to it.
class FakePause : public GamePause {
 public:
  void Pause() override { paused = true; }
  void Resume() override { paused = false; }
  void Mute() override { muted = true; }
  void Unmute() override { muted = false; }
  bool IsPaused() const override { return paused; }
  bool HasPauseScreen() const override { return hasScreen; }
  void SetPausePanelVisible(bool v) override {
    panelVisible = v;
    if (v) ++panelShown;
  }
  bool IsPausePanelVisible() const override { return panelVisible; }

  bool paused = false, muted = false, hasScreen = true, panelVisible = false;
  int panelShown = 0;
};

// Every stand-in network object posts to one scripted dispatcher: no thread, and the
// network's clock moves only when the test says so. As a threaded one does, it drops
// the jobs of a network object that is gone.
class SharedManualDispatcher : public engine::AdEventDispatcher {
 public:
  explicit SharedManualDispatcher(engine::ManualAdDispatcher* target) : target_(target) {}
  ~SharedManualDispatcher() override { *alive_ = false; }
  void Post(double delay, std::function<void()> job) override {
    target_->Post(delay, [alive = alive_, job = std::move(job)] {
      if (*alive) job();
    });
  }

 private:
  engine::ManualAdDispatcher* target_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The ads manager with its companions, both adapters and the clock, as the start scene
// holds them, over scripted networks (load latency 1 s, everything fills by default).
class AdsFixture : public ::testing::Test {
 public:
  static constexpr double LATENCY = 1.0;

  void SetUp() override { Build(true); }
  void TearDown() override {
    GamePause::SetFinder([]() -> GamePause* { return Manager_GameMenu::instance(); });
  }

  void Build(bool consent) {
    engine::Engine& e = test.engine();
    RegisterGameComponents(e.registry());
    settings.latencyMin = settings.latencyMax = LATENCY;
    settings.closeDelay = 3.0;
    settings.videoSeconds = 15.0;
    engine::AdNetworks::Install(e, settings, [this] { return std::make_unique<SharedManualDispatcher>(&network); });
    Consent::SetAccepted(e, consent);
    GamePause::SetFinder([this]() -> GamePause* { return &pause; });

    engine::GameObject* root = test.Create("Manager_Ads");
    root->SetActive(false);
    data = root->AddComponent<Data_Ads>();
    root->AddComponent<Config_Ads>();
    engine::GameObject* is = test.Create("IronSource");
    is->transform().SetParent(&root->transform(), false);
    ironSource = is->AddComponent<IronSource_Controller>();
    is->AddComponent<IronSource_Interstitial>();
    is->AddComponent<IronSource_Video>();
    engine::GameObject* am = test.Create("Admob");
    am->transform().SetParent(&root->transform(), false);
    admob = am->AddComponent<Admob_Universal>();
    engine::GameObject* clockObject = test.Create("AdsTime");
    clockObject->transform().SetParent(&root->transform(), false);
    clock = clockObject->AddComponent<AdsTimeCounter>();
    clock->TimeBetweenAdsBanner = {"templates/ui/ads_countdown_banner.json"};
    ads = root->AddComponent<Manager_Ads>();
    ads->ironSource = ironSource;
    ads->Admob = admob;
    ads->AdsTime = clock;
    root->SetActive(true);
    test.Step();
  }

  // The networks' clock moves on; what they reported reaches the main thread.
  void Network(double seconds) {
    network.Advance(seconds);
    test.Step();
  }
  // Both networks have an interstitial ready.
  void LoadBoth() {
    ironSource->InterstitialRequest();
    admob->RequestInterstitial();
    Network(LATENCY);
  }
  // The player closes the ad on screen (after its close button came); its end reaches
  // the manager.
  void CloseAd() {
    engine::AdOverlay* overlay = engine::AdOverlay::Current(test.engine());
    ASSERT_NE(overlay, nullptr) << "no ad on screen";
    test.StepSeconds(settings.closeDelay + 0.1);
    overlay->Close();
    Network(0.1);
    test.Step();
  }
  bool AdOnScreen() { return engine::AdOverlay::Current(test.engine()) != nullptr; }

  engine::testing::TestEngine test;
  engine::ManualAdDispatcher network;
  engine::AdNetworkSettings settings;
  FakePause pause;
  Manager_Ads* ads = nullptr;
  Data_Ads* data = nullptr;
  IronSource_Controller* ironSource = nullptr;
  Admob_Universal* admob = nullptr;
  AdsTimeCounter* clock = nullptr;
};

}  // namespace tarmac::testing
