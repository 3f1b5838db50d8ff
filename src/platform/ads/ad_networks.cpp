#include "platform/ads/ad_networks.h"

#include "platform/ads/threaded_ad_dispatcher.h"
#include "platform/core/engine.h"

namespace engine {

namespace {
std::uint32_t SeedOf(const AdNetworkSettings& s) { return s.seed ? s.seed : std::random_device{}(); }
}  // namespace

AdNetworks::AdNetworks(Engine& engine, AdNetworkSettings settings, DispatcherFactory factory)
    : engine_(engine), settings_(settings), factory_(std::move(factory)), random_(SeedOf(settings)) {}

AdNetworks* AdNetworks::Find(Engine& engine) { return engine.GetSystem<AdNetworks>(); }

AdNetworks& AdNetworks::Of(Engine& engine) {
  if (AdNetworks* n = Find(engine)) return *n;
  return *engine.AddSystem(std::make_unique<AdNetworks>(engine, AdNetworkSettings{}));
}

AdNetworks& AdNetworks::Install(Engine& engine, AdNetworkSettings settings, DispatcherFactory factory) {
  AdNetworks& n = Of(engine);
  n.SetSettings(settings);
  // An empty factory keeps the one already set, so settings can be replaced alone.
  if (factory) n.SetDispatcherFactory(std::move(factory));
  return n;
}

AdNetworkSettings AdNetworks::settings() const {
  std::lock_guard lock(mutex_);
  return settings_;
}

void AdNetworks::SetSettings(const AdNetworkSettings& settings) {
  std::lock_guard lock(mutex_);
  settings_ = settings;
  // Reseeding restarts the draws: with a nonzero seed, the same settings give the same sequence
  // again.
  random_.seed(SeedOf(settings));
}

void AdNetworks::SetDispatcherFactory(DispatcherFactory factory) {
  std::lock_guard lock(mutex_);
  factory_ = std::move(factory);
}

void AdNetworks::SetHouseAds(std::vector<HouseAd> ads) {
  std::lock_guard lock(mutex_);
  houseAds_ = std::move(ads);
  nextHouseAd_ = 0;
}

// Takes no lock itself: its callers hold mutex_, which a thread can't lock twice.
double AdNetworks::Draw01() { return std::uniform_real_distribution<double>(0.0, 1.0)(random_); }

bool AdNetworks::DrawFill() {
  std::lock_guard lock(mutex_);
  // Rates of exactly 0 and 1 never draw, so "no fill" and "always fills" are certain.
  if (settings_.fillRate >= 1.0) return true;
  if (settings_.fillRate <= 0.0) return false;
  return Draw01() < settings_.fillRate;
}

bool AdNetworks::DrawFailure() {
  std::lock_guard lock(mutex_);
  if (settings_.failureRate <= 0.0) return false;
  if (settings_.failureRate >= 1.0) return true;
  return Draw01() < settings_.failureRate;
}

double AdNetworks::DrawLatency() {
  std::lock_guard lock(mutex_);
  // The distribution needs MIN <= MAX; equal bounds give a fixed latency and use no draw.
  if (settings_.latencyMax <= settings_.latencyMin) return settings_.latencyMin;
  return std::uniform_real_distribution<double>(settings_.latencyMin, settings_.latencyMax)(random_);
}

HouseAd AdNetworks::NextHouseAd() {
  std::lock_guard lock(mutex_);
  if (houseAds_.empty()) return {};
  HouseAd ad = houseAds_[nextHouseAd_ % houseAds_.size()];
  ++nextHouseAd_;
  return ad;
}

std::unique_ptr<AdEventDispatcher> AdNetworks::MakeDispatcher() {
  DispatcherFactory factory;
  {
    // The factory is copied under the lock but called outside it, so it may call back into this
    // object without a deadlock.
    std::lock_guard lock(mutex_);
    factory = factory_;
  }
  if (factory) return factory();
  return std::make_unique<ThreadedAdDispatcher>();
}

}  // namespace engine
