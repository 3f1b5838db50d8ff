// The stand-in ad networks on their own threads: settings from the command line and the
// data folder's file, the dispatcher's order and thread, the smart banner's height, and
// a mediation network whose events never arrive on the caller's thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/ads/ad_banner_view.h"
#include "platform/ads/ad_network_settings.h"
#include "platform/ads/ad_networks.h"
#include "platform/ads/ad_overlay.h"
#include "platform/ads/admob_interstitial.h"
#include "platform/ads/manual_ad_dispatcher.h"
#include "platform/ads/mediation_network.h"
#include "platform/ads/threaded_ad_dispatcher.h"
#include "support/test_engine.h"

namespace engine {
namespace {

// Set answers with an empty string when it accepts a value and with a message otherwise. The table
// tries both ends of the 0 to 1 range and values just outside it, a reversed range, text that is
// no number, and the unknown name "speed".
TEST(AdNetworkSettingsTest, ValuesAreCheckedOneByOne) {
  struct Case {
    const char* name;
    const char* value;
    bool ok;
  } cases[] = {
      {"fill", "0", true},      {"fill", "1.5", false},     {"fail", "1", true},        {"fail", "-0.1", false},
      {"latency", "2", true},   {"latency", "0.1:3", true}, {"latency", "3:1", false},  {"latency", "x", false},
      {"video", "4", true},     {"video", "nan", false},    {"close", "0", true},       {"seed", "42", true},
      {"seed", "-1", false},    {"speed", "1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "=" + c.value);
    AdNetworkSettings s;
    EXPECT_EQ(s.Set(c.name, c.value).empty(), c.ok);
  }
  AdNetworkSettings s;
  // The text splits at the colon: 0.1 becomes the minimum and 3 the maximum.
  ASSERT_EQ(s.Set("latency", "0.1:3"), "");
  EXPECT_DOUBLE_EQ(s.latencyMin, 0.1);
  EXPECT_DOUBLE_EQ(s.latencyMax, 3.0);
  EXPECT_DOUBLE_EQ(AdNetworkSettings{}.VideoSeconds(false), 15.0);
  EXPECT_DOUBLE_EQ(AdNetworkSettings{}.VideoSeconds(true), 3.0);
}

TEST(AdNetworkSettingsTest, FileKeepsItsGoodValuesAndNamesTheBadOnes) {
  // The process id in the name keeps test runs going on at the same time from sharing a file.
  auto path = std::filesystem::temp_directory_path() / ("ads-settings-" + std::to_string(::getpid()) + ".json");
  {
    // The inner block closes the stream, so the text is on disk before LoadFile opens it.
    std::ofstream f(path);
    f << R"({"fill": 0.25, "latency": "0:0.5", "fail": 7, "seed": "9"})";
  }
  AdNetworkSettings s;
  std::string err = s.LoadFile(path.string());
  EXPECT_NE(err.find("fail"), std::string::npos);
  EXPECT_DOUBLE_EQ(s.fillRate, 0.25);
  EXPECT_DOUBLE_EQ(s.latencyMax, 0.5);
  // The refused 7 leaves the default of 0, while the values before and after it in the file still
  // apply.
  EXPECT_DOUBLE_EQ(s.failureRate, 0.0);
  // The seed was written as text, "9", and is taken like a number.
  EXPECT_EQ(s.seed, 9u);
  std::filesystem::remove(path);
  EXPECT_EQ(s.LoadFile(path.string()), "") << "no file is no error";
}

TEST(AdDispatcherTest, ThreadedRunsJobsInDueOrderOffTheCallersThread) {
  std::mutex m;
  std::vector<int> order;
  std::vector<std::thread::id> threads;
  {
    ThreadedAdDispatcher d;
    // Posted as 3, 1, 2 with delays of 0.06, 0.02 and 0.04 s, so running in posting order would
    // fail the test.
    for (int i : {3, 1, 2}) d.Post(i * 0.02, [&, i] {
      std::lock_guard lock(m);
      order.push_back(i);
      threads.push_back(std::this_thread::get_id());
    });
    // Well past the last delay of 0.06 s, to leave room for a busy machine.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    d.Post(10.0, [&] { order.push_back(99); });  // dropped: the dispatcher goes first
  }
  // Read without the lock, which counts on the dispatcher's destructor having ended its thread.
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  for (auto id : threads) EXPECT_NE(id, std::this_thread::get_id());
}

// Posts that grow the queue while its thread waits for the earliest job: the wait must
// not hold on to the queue's storage (the sanitizer pass sees a use after free if it does).
TEST(AdDispatcherTest, PostsWhileTheThreadWaitsKeepTheEarliestDue) {
  std::atomic<int> ran{0};
  {
    ThreadedAdDispatcher d;
    d.Post(0.05, [&] { ++ran; });
    // Gives the thread time to start waiting for the first job before the queue grows.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The delays run from 0.06 to just under 0.08 s and start about 10 ms later, so the first job
    // stays the earliest throughout.
    for (int i = 0; i < 2000; ++i) d.Post(0.06 + i * 1e-5, [&] { ++ran; });
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
  }
  EXPECT_EQ(ran.load(), 2001);
}

TEST(AdDispatcherTest, ManualRunsOnlyWhatIsDue) {
  ManualAdDispatcher d;
  std::vector<int> ran;
  d.Post(1.0, [&] {
    ran.push_back(1);
    // Posting from inside a running job must work too; this one counts from when its parent runs,
    // not from the start.
    d.Post(0.5, [&] { ran.push_back(2); });
  });
  d.Post(3.0, [&] { ran.push_back(3); });
  EXPECT_EQ(d.Advance(0.9), 0);
  // The clock passes 1.0 and reaches 1.1, so the first job runs; the job it posts is not yet due
  // and is left out of the count.
  EXPECT_EQ(d.Advance(0.2), 1);
  // At 1.6 the nested job is due, while the one at 3.0 still waits for RunAll.
  EXPECT_EQ(d.Advance(0.5), 1);
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  EXPECT_EQ(d.RunAll(), 1);
}

TEST(AdBannerViewTest, SmartBannerHeightFollowsTheScreen) {
  struct Case {
    // Not one fixed share of the screen: heights 720 and 1080 give 64 and 96, about 8.9 percent,
    // but 320 gives 32, a full 10 percent. Heights 720 and 768 both give 64.
    Vec2 screen;
    float height;
  } cases[] = {{{1280, 720}, 64}, {{1920, 1080}, 96}, {{800, 480}, 50}, {{2560, 1440}, 128}, {{480, 320}, 32},
               {{1024, 768}, 64}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen.y);
    EXPECT_FLOAT_EQ(AdBannerView::SmartBannerHeightPixels(c.screen), c.height);
  }
}

// A mediation network on its worker thread: the events come off the main thread, in
// the order of a real show, exactly once each.
TEST(MediationNetworkTest, EventsArriveOnTheNetworksThread) {
  testing::TestEngine test;
  AdNetworkSettings settings;
  // Short delays in real time keep the test quick, as waitFor gives up after 500 polls.
  settings.latencyMin = 0.01;
  settings.latencyMax = 0.03;
  settings.videoSeconds = 0.5;
  AdNetworks& networks = AdNetworks::Install(test.engine(), settings);
  std::mutex m;
  std::vector<std::string> events;
  // Cleared by an event on the main thread and never set again, so a single stray one still shows
  // at the end.
  std::atomic<bool> offMain{true};
  const auto main = std::this_thread::get_id();
  auto record = [&](const char* name) {
    return [&, name] {
      if (std::this_thread::get_id() == main) offMain = false;
      std::lock_guard lock(m);
      events.push_back(name);
    };
  };
  MediationNetwork net(networks);
  MediationNetwork::Listener l;
  l.interstitialReady = record("ready");
  l.interstitialOpened = record("opened");
  l.interstitialClosed = record("closed");
  // The trailing call runs the recorder at once, as the name depends on the argument.
  l.videoAvailabilityChanged = [&](bool available) { record(available ? "video+" : "video-")(); };
  l.videoRewarded = [&](const AdPlacement&) { record("rewarded")(); };
  l.videoClosed = record("videoClosed");
  net.SetListener(l);
  net.Init("4e4d8e08");
  net.LoadInterstitial();
  // Polls for at least a second in all, stepping the engine so the main thread's side moves on as
  // well. The lock is let go before each step and sleep, or the network's thread could not record
  // anything. It searches the whole history, so an event that came earlier counts at once.
  auto waitFor = [&](const char* name) {
    for (int i = 0; i < 500; ++i) {
      {
        std::lock_guard lock(m);
        if (std::find(events.begin(), events.end(), name) != events.end()) return true;
      }
      test.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  };
  ASSERT_TRUE(waitFor("ready"));
  ASSERT_TRUE(net.IsInterstitialReady());
  net.ShowInterstitial();
  EXPECT_FALSE(net.IsInterstitialReady()) << "an interstitial is shown once";
  AdOverlay* overlay = AdOverlay::Current(test.engine());
  ASSERT_NE(overlay, nullptr);
  EXPECT_FALSE(overlay->closeButtonShown()) << "the close button comes after a few seconds";
  // Moves just past the close delay before the overlay is closed.
  test.StepSeconds(settings.closeDelay + 0.1);
  overlay->Close();
  ASSERT_TRUE(waitFor("closed"));
  // Nothing here asks for a video to be loaded; the network has to announce one by itself.
  ASSERT_TRUE(waitFor("video+"));
  net.ShowRewardedVideo();
  // Longer than the 0.5 s video, so it plays to its end and earns the reward before the overlay is
  // closed.
  test.StepSeconds(0.6);
  ASSERT_TRUE(waitFor("rewarded"));
  // Looked up again, because the earlier pointer belonged to the interstitial's overlay.
  AdOverlay::Current(test.engine())->Close();
  ASSERT_TRUE(waitFor("videoClosed"));
  EXPECT_TRUE(offMain);
  // The network is still alive and may record more, so counting needs the lock.
  std::lock_guard lock(m);
  EXPECT_EQ(std::count(events.begin(), events.end(), std::string("closed")), 1);
  EXPECT_EQ(std::count(events.begin(), events.end(), std::string("rewarded")), 1);
}

}  // namespace
}  // namespace engine
