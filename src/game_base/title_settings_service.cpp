/*
 * Holds the title profile as an engine system; a second install overwrites the settings in place,
 * so pointers from an earlier lookup stay valid but show the new values.
 */
#include "game_base/title_settings_service.h"

#include <memory>

#include "platform/core/engine.h"

namespace tarmac {

void TitleSettingsService::Install(engine::Engine& engine, TitleSettings settings) {
  if (auto* existing = engine.GetSystem<TitleSettingsService>()) {
    existing->settings_ = std::move(settings);
    return;
  }
  engine.AddSystem(std::make_unique<TitleSettingsService>(std::move(settings)));
}

const TitleSettings* TitleSettingsService::Find(engine::Engine& engine) {
  auto* service = engine.GetSystem<TitleSettingsService>();
  return service ? &service->settings() : nullptr;
}

}  // namespace tarmac
