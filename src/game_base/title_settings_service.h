#pragma once
#include "platform/core/engine_system.h"
#include "game_base/title_settings.h"

namespace engine {
class Engine;
}

namespace tarmac {

// The profile of the title this run plays (`tarmac --title N`), chosen before the start
// scene loads. Components that carry per-title settings (product name, store identity,
// ad and cloud ids, the consent pages) copy theirs from here when they wake.
class TitleSettingsService : public engine::EngineSystem {
 public:
  explicit TitleSettingsService(TitleSettings settings) : settings_(std::move(settings)) {}

  const TitleSettings& settings() const { return settings_; }

  // Replaces the engine's profile, or adds one.
  static void Install(engine::Engine& engine, TitleSettings settings);
  // None before InstallGame has chosen a title (component tests without a profile).
  static const TitleSettings* Find(engine::Engine& engine);

 private:
  TitleSettings settings_;
};

}  // namespace tarmac
