#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <vector>

#include "platform/ads/ad_event_dispatcher.h"
#include "platform/ads/ad_network_settings.h"
#include "platform/ads/house_ad.h"
#include "platform/core/engine_system.h"

namespace engine {

class Engine;

// The stand-in ad networks' shared side: their settings, their random draws (fill,
// failure, latency), the house ads they show and the kind of thread they call back on.
// Safe from any thread except where noted.
class AdNetworks : public EngineSystem {
 public:
  using DispatcherFactory = std::function<std::unique_ptr<AdEventDispatcher>()>;

  AdNetworks(Engine& engine, AdNetworkSettings settings, DispatcherFactory factory = {});

  // The engine's networks; Of installs them with the default settings when missing.
  static AdNetworks& Of(Engine& engine);
  static AdNetworks* Find(Engine& engine);
  // Replaces the engine's settings (and the dispatcher kind, when given).
  static AdNetworks& Install(Engine& engine, AdNetworkSettings settings, DispatcherFactory factory = {});

  AdNetworkSettings settings() const;
  void SetSettings(const AdNetworkSettings& settings);
  void SetDispatcherFactory(DispatcherFactory factory);
  // The titles the networks advertise (main thread, before the first show).
  void SetHouseAds(std::vector<HouseAd> ads);

  bool DrawFill();
  bool DrawFailure();
  double DrawLatency();
  // The next house ad in turn; an empty one when none were given.
  HouseAd NextHouseAd();

  // A new dispatcher for one network object (a worker thread unless a test said otherwise).
  std::unique_ptr<AdEventDispatcher> MakeDispatcher();
  // Main thread only.
  Engine& engine() { return engine_; }

 private:
  double Draw01();

  Engine& engine_;
  mutable std::mutex mutex_;
  AdNetworkSettings settings_;
  DispatcherFactory factory_;
  std::vector<HouseAd> houseAds_;
  std::size_t nextHouseAd_ = 0;
  std::mt19937 random_;
};

}  // namespace engine
