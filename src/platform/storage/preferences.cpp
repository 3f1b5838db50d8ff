/*
 * Opens both stores with one shared access mode, decided by a single check of the folder, and ties
 * their refresh to the application gaining focus.
 */
#include "platform/storage/preferences.h"

#include <filesystem>

#include "platform/core/engine.h"
#include "platform/storage/data_folder.h"

namespace engine {

Preferences::Preferences(const std::string& dataDir) {
  std::filesystem::path dir(dataDir);
  // An unwritable folder is named once here; the stores then only read it.
  const StorageAccess access = DataFolder::Prepare(dir) ? StorageAccess::ReadWrite : StorageAccess::ReadOnly;
  plain_ = std::make_unique<PreferenceStore>(dir / PreferenceStore::DEFAULT_FILE_NAME, access);
  scrambled_ = std::make_unique<ScrambledPreferenceStore>(dir / ScrambledPreferenceStore::DEFAULT_FILE_NAME, access);
}

bool Preferences::ChangesKept() const { return plain_->IsPersistent() && scrambled_->IsPersistent(); }

void Preferences::RefreshAll() {
  plain_->Refresh();
  scrambled_->Refresh();
}

// Only the first call constructs the stores and registers the focus handler; later calls return at
// the lookup, so the handler is not added twice.
Preferences& Preferences::Of(Engine& engine) {
  if (auto* p = engine.GetSystem<Preferences>()) return *p;
  auto* p = engine.AddSystem(std::make_unique<Preferences>(engine.app().persistentDataPath()));
  engine.app().focusChanged.Add([p](bool focus) {
    if (focus) p->RefreshAll();
  }, p);
  return *p;
}

}  // namespace engine
