#pragma once
#include <chrono>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "game_base/singleton.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "remote/config_remote_configuration.h"

namespace tarmac {

class DepotInfo;

// Downloads the configuration file from the cloud bucket at start-up, at most once per
// refresh period, and applies it: the refresh period and the menu and pause promotions.
// The download (anonymous identity, then the signed object get) runs off the main thread;
// its completion is applied on the main thread. When no file arrives the fallbacks apply.
class Manager_RemoteConfiguration : public Singleton<Manager_RemoteConfiguration> {
 public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;
  static constexpr float SECOND_ATTEMPT_DELAY = 60.0f;  // seconds of game time

  bool configurationReceivedSucessful = false;
  bool secondAttempt = false;

  void Start() override;

  bool IsTimeToRefresh();
  void RequestConfigurationFile();
  // Starts the download of one object; false (and nothing sent) when the services' addresses are not set.
  bool LoadJson(const std::string& ID, const std::string& bucket, const std::string& file,
                std::function<std::string(const std::string&)> callback);
  std::string OnConfigurationFileReceived(const std::string& file);
  void LoadFallbackConfiguration();
  engine::Routine WaitAndCheckOneMoreTime();

  // "gameconfig" (+ "_DEV" in a development build) + ".json".
  std::string ConfigFileName() const;
  Config_RemoteConfiguration* configuration();

  // The per-key rules; `map` is null when the file is not a JSON object.
  static int ParseRefreshPeriod(const nlohmann::json* map);
  static int ParsePromoMenuID(const nlohmann::json* map);
  static int ParsePromoPauseID(const nlohmann::json* map);
  static void ParseAdsOffsetTime(const nlohmann::json* map);

  // The current UTC time; tests move it.
  static Clock& clock();

 private:
  DepotInfo* depot();
  void OnAttemptFailed(bool wasSecond, const std::string& why);
  void ApplyFallbackPromos();
  static int ParsePromo(const nlohmann::json* map, const char* key, bool menu);

  engine::Ref<Config_RemoteConfiguration> configuration_;
};

}  // namespace tarmac
