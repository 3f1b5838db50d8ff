/*
 * Fills the bucket name from the running title's profile and keeps the refresh period and last
 * refresh under prefixed keys in the scrambled store.
 */
#include "remote/config_remote_configuration.h"

#include "game_base/title_settings_service.h"
#include "platform/core/engine.h"
#include "platform/storage/preferences.h"

namespace tarmac {

void Config_RemoteConfiguration::Awake() {
  const TitleSettings* title = TitleSettingsService::Find(engine());
  // A bucket that is already set wins over the profile's.
  if (title && BUCKET_NAME.Get().empty()) BUCKET_NAME.Set(title->gameInfo.s3Bucket);
}

engine::ScrambledPreferenceStore& Config_RemoteConfiguration::store() {
  return engine::Preferences::Of(engine()).scrambled();
}

int Config_RemoteConfiguration::refreshPeriod() {
  // The key becomes "REMOTECONFIG_rp", and 48 hours is passed as the fallback.
  return store().GetInt(PersistedKey(KEY_REFRESH_PERIOD), REFRESH_PERIOD_DEFAULT);
}

void Config_RemoteConfiguration::setRefreshPeriod(int hours) { store().SetInt(PersistedKey(KEY_REFRESH_PERIOD), hours); }

std::string Config_RemoteConfiguration::lastRefresh() { return store().GetString(PersistedKey(KEY_LAST_REFRESH_DATE), "0"); }

void Config_RemoteConfiguration::setLastRefresh(const std::string& ticksText) {
  store().SetString(PersistedKey(KEY_LAST_REFRESH_DATE), ticksText);
}

}  // namespace tarmac
