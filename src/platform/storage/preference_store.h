#pragma once
#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>

#include "platform/storage/key_value_store.h"
#include "platform/storage/preference_mirror.h"

namespace engine {

// The engine's plain persistent key-value store: integers, floats and text by key, in one
// SQLite file in the user data directory (the consent flag lives here).
//
// Every Set is committed in its own transaction before it returns. Reads come from a cache
// filled when the file is opened and refreshed when another process writes to the same file.
// A missing file is created; a broken one is moved aside (see PreferenceDatabase) and the store
// starts from defaults and keeps saving. Thread-safe, though the game uses it from the main
// thread.
class PreferenceStore final : public KeyValueStore {
 public:
  explicit PreferenceStore(std::filesystem::path file, StorageAccess access = StorageAccess::ReadWrite);

  bool SetInt(std::string_view key, int value) override;
  int GetInt(std::string_view key, int defaultValue = 0) override;
  bool SetFloat(std::string_view key, float value) override;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) override;
  bool SetString(std::string_view key, std::string_view value) override;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) override;

  bool HasKey(std::string_view key) override;
  bool DeleteKey(std::string_view key) override;
  bool DeleteAll() override;
  void Refresh() override;

  void SetRefreshInterval(std::chrono::milliseconds interval) override;
  bool IsPersistent() const override { return mirror_.IsOpen(); }
  const std::filesystem::path& path() const { return mirror_.path(); }

  // File name in the user data directory.
  static constexpr const char* DEFAULT_FILE_NAME = "prefs.db";
  // Type codes of the file's type column.
  static constexpr int TYPE_INT = 1;
  static constexpr int TYPE_FLOAT = 2;
  static constexpr int TYPE_STRING = 3;

 private:
  using Value = std::variant<int, float, std::string>;

  bool Put(std::string_view key, Value value);
  void Rebuild(const std::vector<PreferenceRow>& rows);
  const Value* Find(std::string_view key);
  // A value that reads as the default because of its stored shape is named once per run.
  void WarnOnce(std::string_view key, const std::string& why);

  std::mutex mutex_;
  PreferenceMirror mirror_;
  std::unordered_map<std::string, Value, TransparentStringHash, std::equal_to<>> values_;
  std::unordered_set<std::string, TransparentStringHash, std::equal_to<>> warned_;
};

}  // namespace engine
