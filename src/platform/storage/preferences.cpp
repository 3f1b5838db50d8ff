#include "platform/storage/preferences.h"

#include <filesystem>

#include "platform/core/engine.h"

namespace engine {

Preferences::Preferences(const std::string& dataDir) {
  std::filesystem::path dir(dataDir);
  plain_ = std::make_unique<PreferenceStore>(dir / PreferenceStore::DEFAULT_FILE_NAME);
  scrambled_ = std::make_unique<ScrambledPreferenceStore>(dir / ScrambledPreferenceStore::DEFAULT_FILE_NAME);
}

void Preferences::RefreshAll() {
  plain_->Refresh();
  scrambled_->Refresh();
}

Preferences& Preferences::Of(Engine& engine) {
  if (auto* p = engine.GetSystem<Preferences>()) return *p;
  auto* p = engine.AddSystem(std::make_unique<Preferences>(engine.app().persistentDataPath()));
  engine.app().focusChanged.Add([p](bool focus) {
    if (focus) p->RefreshAll();
  }, p);
  return *p;
}

}  // namespace engine
