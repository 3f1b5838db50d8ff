#pragma once
#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "platform/storage/key_value_store.h"
#include "platform/storage/preference_mirror.h"
#include "platform/storage/storage_crypto.h"

namespace engine {

// The player's settings: the plain store's operations plus booleans, with every value
// encrypted and authenticated at rest so that editing the file cannot change a setting.
//
// At rest (one SQLite file, same durability and sharing rules as PreferenceStore):
//  - the key column is HMAC-SHA256(name key, name), so setting names are not readable either;
//  - the value column is AES-256-GCM: nonce (12 random bytes) | ciphertext | tag (16). The
//    plaintext is a type byte followed by the value; the associated data carries the hashed
//    name, so a value moved to another key's row fails to open;
//  - both keys derive from the install key (InstallKey), kept in "<file>.key" beside the
//    database.
// A value that fails to open, or is read as another type than it was stored with, is logged
// once as a warning naming the setting and reads as the default.
//
// Values are opened once, when the file is loaded or another process has changed it, into a
// typed cache; a read is a hash lookup and never touches the cipher.
class ScrambledPreferenceStore final : public KeyValueStore {
 public:
  explicit ScrambledPreferenceStore(std::filesystem::path file, StorageAccess access = StorageAccess::ReadWrite);
  ScrambledPreferenceStore(std::filesystem::path file, std::filesystem::path keyFile,
                           StorageAccess access = StorageAccess::ReadWrite);

  bool SetInt(std::string_view key, int value) override;
  int GetInt(std::string_view key, int defaultValue = 0) override;
  bool SetFloat(std::string_view key, float value) override;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) override;
  bool SetString(std::string_view key, std::string_view value) override;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) override;
  bool SetBool(std::string_view key, bool value);
  // Several numbers written as one transaction (a colour's channels): all or none survive a kill.
  bool SetFloats(std::initializer_list<std::pair<std::string_view, float>> values);
  bool GetBool(std::string_view key, bool defaultValue = false);

  // True for a key that holds a readable value (a tampered value counts as absent).
  bool HasKey(std::string_view key) override;
  bool DeleteKey(std::string_view key) override;
  bool DeleteAll() override;
  void Refresh() override;

  void SetRefreshInterval(std::chrono::milliseconds interval) override;
  bool IsPersistent() const override { return hasKey_ && mirror_.IsOpen(); }
  const std::filesystem::path& path() const { return mirror_.path(); }
  const std::filesystem::path& keyPath() const { return keyPath_; }

  // File name in the user data directory (the key file is this name plus ".key").
  static constexpr const char* DEFAULT_FILE_NAME = "settings.db";
  // Type byte at the front of each sealed plaintext; the row's type column holds FORMAT.
  enum class ValueType : std::uint8_t { Int = 1, Float = 2, String = 3, Bool = 4 };
  static constexpr int FORMAT = 1;

 private:
  using Value = std::variant<int, float, std::string, bool>;
  struct Entry {
    std::optional<Value> value;  // empty: the stored bytes failed to open
    bool warned = false;         // a bad value is reported once, not on every frame's read
  };

  void OpenReadWrite();
  // The key and the rows as they are; nothing is created, removed or warned about.
  void OpenReadOnly();
  void UseKey(const storage_crypto::Key& installKey);
  // Rows no key can ever open again are removed from the file once, so later starts do not
  // repeat the warning; `forget` also drops them from the cache (the one warning covered them).
  void DropUnreadable(const std::vector<PreferenceRow>& rows, bool forget);
  // Rebuilds the cache; returns how many rows failed to open.
  int Load(const std::vector<PreferenceRow>& rows);
  std::optional<Value> Unseal(const PreferenceRow& row) const;
  const std::string& NameHash(std::string_view name);
  std::string Aad(const std::string& nameHash) const;
  bool Put(std::string_view name, Value value);
  template <typename T>
  T Get(std::string_view name, T defaultValue);

  std::mutex mutex_;
  std::filesystem::path keyPath_;
  PreferenceMirror mirror_;
  bool hasKey_ = false;
  storage_crypto::Key valueKey_{};
  storage_crypto::Key nameKey_{};
  std::unordered_map<std::string, Entry> entries_;  // by hashed name
  std::unordered_map<std::string, std::string, TransparentStringHash, std::equal_to<>> names_;
};

}  // namespace engine
