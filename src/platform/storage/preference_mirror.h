#pragma once
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/storage/preference_database.h"

namespace engine {

// Hash that lets unordered containers keyed by std::string be searched with a string_view
// without building a temporary string on every read.
struct TransparentStringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const noexcept {
    return std::hash<std::string_view>{}(s);
  }
};

// Row-level mirror of a preference file, shared by both stores: it writes every change through
// at once, keeps changes that could not be written and retries them with the next change, and
// re-reads the file when another process has committed to it. The stores keep their own typed
// caches on top and rebuild them from the rows this hands back.
class PreferenceMirror {
 public:
  PreferenceMirror(std::filesystem::path path, std::string logName,
                   PreferenceDatabase::Binding binding);

  std::vector<PreferenceRow> Open();
  // Reads the file and writes nothing, ever: every change stays in memory (see PreferenceDatabase).
  std::vector<PreferenceRow> OpenReadOnly();
  bool IsOpen() const { return db_.IsOpen(); }
  const std::filesystem::path& path() const { return db_.path(); }

  // Each returns true once the change (and any earlier unwritten one) is committed.
  bool Put(PreferenceRow row);
  // Several rows in one transaction: a kill leaves all of them or none.
  bool PutAll(std::vector<PreferenceRow> rows);
  bool Erase(std::string_view key);
  bool EraseAll();

  // When another process has written since the last look, the fresh rows (with this process's
  // unwritten changes laid over them); otherwise nullopt. Without `force` the file is looked at
  // no more often than the refresh interval, so reads stay cheap.
  std::optional<std::vector<PreferenceRow>> Poll(bool force);
  void SetRefreshInterval(std::chrono::milliseconds interval) {
    refreshInterval_ = interval;
    nextPoll_ = std::chrono::steady_clock::now() + interval;
  }

  static constexpr std::chrono::milliseconds DEFAULT_REFRESH_INTERVAL{1000};

 private:
  using RowMap = std::unordered_map<std::string, PreferenceRow, TransparentStringHash, std::equal_to<>>;
  using KeySet = std::unordered_set<std::string, TransparentStringHash, std::equal_to<>>;

  bool Flush();
  bool HasPending() const { return eraseAllPending_ || !pendingPuts_.empty() || !pendingErases_.empty(); }
  std::vector<PreferenceRow> Rows() const;

  PreferenceDatabase db_;
  RowMap rows_;
  KeySet pendingPuts_;    // keys whose row in rows_ is not yet in the file
  KeySet pendingErases_;  // keys still to be deleted from the file
  bool eraseAllPending_ = false;
  std::chrono::milliseconds refreshInterval_ = DEFAULT_REFRESH_INTERVAL;
  std::chrono::steady_clock::time_point nextPoll_{};
};

}  // namespace engine
