#include "remote/config_analytics.h"

#include "game_base/title_settings_service.h"
#include "platform/core/engine.h"

namespace tarmac {

void Config_Analytics::Awake() {
  const TitleSettings* title = TitleSettingsService::Find(engine());
  if (!title) return;  // no title chosen (component tests): keep what the scene set
  static_cast<TitleSettings::Analytics&>(*this) = title->analytics;
}

}  // namespace tarmac
