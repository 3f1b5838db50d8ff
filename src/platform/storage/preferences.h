#pragma once
#include <memory>
#include <string>

#include "platform/core/engine_system.h"
#include "platform/storage/preference_store.h"
#include "platform/storage/scrambled_preference_store.h"

namespace engine {

class Engine;

// The two stores of a running game, opened in the user data directory: the plain store
// (the consent flag) and the scrambled store (every other setting). Game code reaches
// them through Preferences::Of(engine).
class Preferences : public EngineSystem {
 public:
  explicit Preferences(const std::string& dataDir);

  PreferenceStore& plain() { return *plain_; }
  ScrambledPreferenceStore& scrambled() { return *scrambled_; }

  // False when either store keeps the player's changes in memory only (the data folder or a
  // file cannot be written): the game then tells the player.
  bool ChangesKept() const;

  // Another process may have written while the game was in the background.
  void RefreshAll();

  // The engine's Preferences, added on first use at the application's data path.
  static Preferences& Of(Engine& engine);

 private:
  std::unique_ptr<PreferenceStore> plain_;
  std::unique_ptr<ScrambledPreferenceStore> scrambled_;
};

}  // namespace engine
