#pragma once
#include <chrono>
#include <string>
#include <string_view>

namespace engine {

// What the plain and the scrambled preference stores have in common, for code that can work
// with either (for example a component that persists a few values and is handed a store).
// Reads never fail: a missing key, or a value of another type, reads as the default.
// A Set returns true once the value is committed to the file; on false the value is still
// held in memory (and read back) and the store retries writing it with the next Set.
class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;

  virtual bool SetInt(std::string_view key, int value) = 0;
  virtual int GetInt(std::string_view key, int defaultValue = 0) = 0;
  virtual bool SetFloat(std::string_view key, float value) = 0;
  virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) = 0;
  virtual bool SetString(std::string_view key, std::string_view value) = 0;
  virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) = 0;

  virtual bool HasKey(std::string_view key) = 0;
  virtual bool DeleteKey(std::string_view key) = 0;
  virtual bool DeleteAll() = 0;

  // Picks up values another process wrote to the same file. Reads do this by themselves at most
  // once per refresh interval; call it directly after the game regains focus, for example.
  virtual void Refresh() = 0;
  // How often reads look for another process's writes (default once a second; 0: every read).
  virtual void SetRefreshInterval(std::chrono::milliseconds interval) = 0;
  // False when no file could be used: values then live in memory for this run only.
  virtual bool IsPersistent() const = 0;
};

}  // namespace engine
