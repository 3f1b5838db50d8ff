// Cost of preference reads and writes. Settings are read from hot paths (the touch input asks
// for the control type every physics step), so a scrambled read must stay within 2 us.
//   build-<name>/bench/storage/bench_storage
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/log.h"
#include "platform/storage/preference_store.h"
#include "platform/storage/scrambled_preference_store.h"

namespace {

// One data folder for the whole run, removed at exit.
struct BenchDir {
  BenchDir() {
    path = std::filesystem::temp_directory_path() / ("tarmac_storage_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
  }
  ~BenchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path path;
};

BenchDir& Dir() {
  static BenchDir dir;
  return dir;
}

// A store filled like the game's: every setting of the player plus the remote-config values.
engine::ScrambledPreferenceStore& Scrambled() {
  static auto store = [] {
    auto s = std::make_unique<engine::ScrambledPreferenceStore>(Dir().path / "settings.db");
    s->SetString("ControlType", "STEER");
    s->SetString("Units", "MPH");
    for (const char* aid : {"ABS", "TC", "ESP", "RateUs", "keyPolicyViewed"}) s->SetBool(aid, true);
    s->SetInt("language", 1);
    s->SetFloat("Volume", 0.8f);
    s->SetFloat("CarColorR", 0.2f);
    s->SetInt("RateUsCounter", 3);
    s->SetInt("REMOTECONFIG_rp", 48);
    s->SetString("REMOTECONFIG_lastRefresh", "5249089452723358720");
    return s;
  }();
  return *store;
}

engine::PreferenceStore& Plain() {
  static auto store = [] {
    auto s = std::make_unique<engine::PreferenceStore>(Dir().path / "prefs.db");
    s->SetInt("gdpr", 1);
    return s;
  }();
  return *store;
}

void BM_ScrambledGetString(benchmark::State& state) {
  auto& store = Scrambled();
  for (auto _ : state) benchmark::DoNotOptimize(store.GetString("ControlType", "ARROWS"));
}
BENCHMARK(BM_ScrambledGetString);

void BM_ScrambledGetStringLong(benchmark::State& state) {
  auto& store = Scrambled();
  for (auto _ : state) benchmark::DoNotOptimize(store.GetString("REMOTECONFIG_lastRefresh", "0"));
}
BENCHMARK(BM_ScrambledGetStringLong);

void BM_ScrambledGetInt(benchmark::State& state) {
  auto& store = Scrambled();
  for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("language", 0));
}
BENCHMARK(BM_ScrambledGetInt);

void BM_ScrambledGetBool(benchmark::State& state) {
  auto& store = Scrambled();
  for (auto _ : state) benchmark::DoNotOptimize(store.GetBool("ABS", true));
}
BENCHMARK(BM_ScrambledGetBool);

void BM_ScrambledGetMissing(benchmark::State& state) {
  auto& store = Scrambled();
  for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("promoMenu", -1));
}
BENCHMARK(BM_ScrambledGetMissing);

// Worst case of a single read: the one read per refresh interval that also asks SQLite whether
// another process wrote to the file.
void BM_ScrambledGetIntWithChangeCheck(benchmark::State& state) {
  auto& store = Scrambled();
  store.SetRefreshInterval(std::chrono::milliseconds(0));
  for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("language", 0));
  store.SetRefreshInterval(engine::PreferenceMirror::DEFAULT_REFRESH_INTERVAL);
}
BENCHMARK(BM_ScrambledGetIntWithChangeCheck);

void BM_PlainGetInt(benchmark::State& state) {
  auto& store = Plain();
  for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("gdpr", 0));
}
BENCHMARK(BM_PlainGetInt);

// Writes commit a transaction each; shown for scale (the volume slider writes on every step).
void BM_ScrambledSetFloat(benchmark::State& state) {
  auto& store = Scrambled();
  float v = 0.0f;
  for (auto _ : state) store.SetFloat("Volume", v += 0.001f);
}
BENCHMARK(BM_ScrambledSetFloat)->Unit(benchmark::kMicrosecond);

void BM_PlainSetInt(benchmark::State& state) {
  auto& store = Plain();
  int v = 0;
  for (auto _ : state) store.SetInt("gdpr", ++v);
}
BENCHMARK(BM_PlainSetInt)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  engine::Log::SetConsoleQuiet(true);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
