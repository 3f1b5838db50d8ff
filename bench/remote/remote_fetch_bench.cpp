// The longest main-thread frame of the real start scene while every remote request runs
// against a server that drips, stalls or answers slowly: the requests live on their own
// threads, so frames must stay as short as without them (target: longest frame <= 4 ms).
//   build/bench/remote/bench_remote
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

#include "app/game_install.h"
#include "bench_stats.h"
#include "game_base/encryptation.h"
#include "game_base/title_settings_loader.h"
#include "net/loopback_fakes.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/net/net_service.h"
#include "platform/storage/preferences.h"

namespace {

struct Figures {
  double longest = 0, p99 = 0;
  int inFlightFrames = 0;
};

Figures Run(const std::vector<std::string>& endpoints, const std::string& name) {
  const auto dir = std::filesystem::temp_directory_path() / ("tarmac_remote_bench_" + name + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  Figures f;
  {
    engine::Engine e;
    e.app().SetPersistentDataPath(dir.string());
    engine::LaunchOptions o;
    o.headless = true;
    o.endpoints = endpoints;
    if (!tarmac::InstallGame(e, o)) return f;
    engine::Preferences::Of(e).plain().SetInt("gdpr", 1);
    e.scenes().LoadScene(0);
    std::vector<double> frames;
    auto& http = engine::net::NetService::Of(e).http();
    for (int i = 0; i < 1200; ++i) {  // 20 s of frames at 60 fps
      const auto start = std::chrono::steady_clock::now();
      e.Tick(1.0 / 60.0);
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      if (i >= 120 && http.inFlight() > 0) {  // after the scene loads, while requests run
        frames.push_back(ms);
        ++f.inFlightFrames;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(16000));
    }
    if (!frames.empty()) {
      f.longest = *std::max_element(frames.begin(), frames.end());
      f.p99 = tarmac::Percentile(frames, 0.99);
    }
    e.Shutdown();
  }
  std::filesystem::remove_all(dir);
  return f;
}

}  // namespace

int main() {
  engine::Log::SetConsoleEnabled(false);
  tarmac_test::FakeCloud cloud;
  cloud.s3Mode = tarmac_test::FakeCloud::S3Mode::SlowDrip;
  cloud.configMode = tarmac_test::FakeCloud::ConfigMode::Slow;
  cloud.slowConfigMs = 12000;
  // Title 0's pool and bucket, so that the identity calls answer and the object drips.
  auto title = tarmac::TitleSettingsLoader().Load(0);
  if (!title.ok()) return 1;
  tarmac::Encryptation::SetSaltBytes(title.settings->identity.saltBytes);
  tarmac::Bytes joined;
  for (const auto& p : title.settings->identity.pieces) joined.insert(joined.end(), p.begin(), p.end());
  cloud.expectedPoolId = tarmac::Encryptation::GetString(
      tarmac::Encryptation::AES_Decrypt(joined, tarmac::Encryptation::GetBytes(title.settings->identity.passPhrase.Get())).bytes);
  cloud.bucket = title.settings->gameInfo.s3Bucket;
  cloud.Start();
  std::vector<std::string> endpoints = cloud.EndpointOptions();
  const Figures slow = Run(endpoints, "slow");
  std::printf("remote requests in flight: %d frames measured, longest main-thread frame %.2f ms, p99 %.2f ms\n",
              slow.inFlightFrames, slow.longest, slow.p99);
  return 0;
}
