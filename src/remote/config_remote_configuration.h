#pragma once
#include <chrono>
#include <string>

#include "platform/core/component.h"
#include "platform/storage/scrambled_string.h"

namespace engine {
class ScrambledPreferenceStore;
}

namespace tarmac {

// The remote configuration file's constants, the bucket (scrambled, from the title
// profile) and the two values kept across runs in the scrambled store.
class Config_RemoteConfiguration : public engine::Component {
 public:
  static constexpr const char* CONFIGURATION_PREFIX = "REMOTECONFIG";
  static constexpr const char* KEY_REFRESH_PERIOD = "rp";
  static constexpr const char* KEY_ADS_OFFSET_TIME = "adsTime";
  static constexpr const char* KEY_LAST_REFRESH_DATE = "lastRefresh";
  static constexpr const char* KEY_PROMO_MENU = "promoMenu";
  static constexpr const char* KEY_PROMO_PAUSE = "promoPause";
  static constexpr const char* CONFIG_FILENAME = "gameconfig";
  static constexpr const char* CONFIG_FILENAME_DEBUG_SUFFIX = "_DEV";
  static constexpr const char* CONFIG_FILENAME_EXTENSION = ".json";
  static constexpr int REFRESH_PERIOD_DEFAULT = 48;   // hours
  static constexpr int REFRESH_PERIOD_MAX_VALUE = 720;  // hours
  static constexpr int FALLBACK_PROMOS = -1;
  // The cloud region of the identity pool and the bucket.
  static constexpr const char* REGION = "eu-west-1";

  engine::ScrambledString BUCKET_NAME;

  void Awake() override;

  static std::string PersistedKey(const char* suffix) { return std::string(CONFIGURATION_PREFIX) + "_" + suffix; }

  int refreshPeriod();
  void setRefreshPeriod(int hours);
  std::string lastRefresh();
  void setLastRefresh(const std::string& ticksText);

 private:
  engine::ScrambledPreferenceStore& store();
};

}  // namespace tarmac
