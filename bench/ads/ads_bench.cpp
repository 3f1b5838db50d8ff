// The ads on the main thread, in the running game headless (free mode, the stand-in
// networks on their threads):
//
//   - the ads manager's per-frame step (the AdMob adapter's two flags), timed over many
//     calls, with the main thread's allocations counted (target: none, no lock);
//   - the frames that show an ad overlay (the call that shows it included) and the
//     frames that hide it, over a number of interstitials and rewarded videos
//     (target: no frame over 4 ms).
//
//   build/bench/ads/bench_ads [ads]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "ads/admob_universal.h"
#include "ads/manager_ads.h"
#include "allocation_counter.h"
#include "bench_stats.h"
#include "headless_game.h"
#include "platform/ads/ad_overlay.h"
#include "platform/core/log.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// Frames until `done`, giving the networks' threads real time to answer.
bool WaitFor(tarmac::HeadlessGame& game, const std::function<bool()>& done) {
  for (int i = 0; i < 5000; ++i) {
    if (done()) return true;
    game.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

}  // namespace

int main(int argc, char** argv) {
  int reps = argc > 1 ? std::atoi(argv[1]) : 10;
  engine::Log::SetConsoleEnabled(false);
  tarmac::HeadlessGame game("bench_ads");
  if (!game.ok() || !game.StartMode(tarmac::Manager_ScenarioLoader::GameMode::Free)) return 1;
  tarmac::Manager_Ads* ads = tarmac::Manager_Ads::instance();
  tarmac::Admob_Universal* admob = ads ? ads->Admob.Get() : nullptr;
  if (!admob) {
    std::fprintf(stderr, "bench_ads: no ads manager or AdMob adapter\n");
    return 1;
  }

  // The per-frame step with no callback pending: what every frame pays.
  constexpr int CALLS = 2000000;
  long allocBefore = AllocationsOnThisThread();
  auto t0 = Clock::now();
  for (int i = 0; i < CALLS; ++i) ads->Update();
  auto t1 = Clock::now();
  std::printf("per-frame step: %.1f ns a frame, %ld allocations in %d frames\n", Ms(t0, t1) * 1e6 / CALLS,
              AllocationsOnThisThread() - allocBefore, CALLS);

  // The same game without an ad, for comparison: its own hiccups are not the ads'.
  std::vector<double> baseline, ended;
  for (int f = 0; f < 2000; ++f) baseline.push_back(game.TimedStep());
  std::vector<double> show, hide, steady;
  for (int r = 0; r < reps; ++r) {
    bool video = r % 2 == 1;
    if (!WaitFor(game, [&] { return video ? ads->IsVideoRewardAvailable() : admob->IsAdmobAdLoaded(); })) {
      std::fprintf(stderr, "bench_ads: no ad loaded\n");
      return 1;
    }
    game.Step();
    // The show: the call (GetReadyToShowAd, the overlay built) and the frame after it.
    auto a = Clock::now();
    if (video) {
      ads->ShowVideoReward();
    } else {
      ads->GetReadyToShowAd();
      admob->ShowIntersitialAd();
    }
    double call = Ms(a, Clock::now());
    show.push_back(call + game.TimedStep());
    for (int f = 0; f < 200; ++f) steady.push_back(game.TimedStep());  // past the close button's delay
    engine::AdOverlay* overlay = engine::AdOverlay::Current(game.engine());
    if (!overlay) {
      std::fprintf(stderr, "bench_ads: no overlay on screen\n");
      return 1;
    }
    if (video) game.Step(static_cast<int>(16 / tarmac::HeadlessGame::FRAME));
    a = Clock::now();
    overlay->Close();
    call = Ms(a, Clock::now());
    double frame = game.TimedStep();
    std::printf("  hide %s: close call %.2f ms, frame %.2f ms\n", video ? "video" : "interstitial", call, frame);
    hide.push_back(call + frame);
    // The end arrives from the network's thread; its frame counts as the hide too.
    double worst = 0;
    for (int f = 0; f < 30; ++f) {
      worst = std::max(worst, game.TimedStep());
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ended.push_back(worst);
  }
  auto report = [](const char* what, const std::vector<double>& v) {
    std::printf("%-28s median %.2f ms, p95 %.2f ms, max %.2f ms (%zu frames)\n", what, tarmac::Percentile(v, 0.5),
                tarmac::Percentile(v, 0.95), tarmac::Percentile(v, 1.0), v.size());
  };
  report("frame that shows an ad", show);
  report("frame that hides it", hide);
  report("the worst of 30 frames after", ended);
  report("frames with an ad on screen", steady);
  report("frames without an ad", baseline);
  return 0;
}
