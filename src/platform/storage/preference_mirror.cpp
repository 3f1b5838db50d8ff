/*
 * Keeps a copy of the table in rows_ and lets the file catch up with it. A change updates rows_
 * and the pending sets first, then Flush sends the pending work in one transaction and clears it
 * only after a commit, so a failed write waits for the next change. Poll works the other way: it
 * replaces rows_ with the file's rows once pending work has been laid over them. Both need a row
 * in rows_ for every key in pendingPuts_.
 */
#include "platform/storage/preference_mirror.h"

namespace engine {

PreferenceMirror::PreferenceMirror(std::filesystem::path path, std::string logName,
                                   PreferenceDatabase::Binding binding)
    : db_(std::move(path), std::move(logName), binding) {}

std::vector<PreferenceRow> PreferenceMirror::Open() {
  rows_.clear();
  for (PreferenceRow& row : db_.Open()) rows_[row.key] = std::move(row);
  nextPoll_ = std::chrono::steady_clock::now() + refreshInterval_;
  return Rows();
}

std::vector<PreferenceRow> PreferenceMirror::OpenReadOnly() {
  rows_.clear();
  for (PreferenceRow& row : db_.OpenReadOnly()) rows_[row.key] = std::move(row);
  return Rows();
}

std::vector<PreferenceRow> PreferenceMirror::Rows() const {
  std::vector<PreferenceRow> out;
  out.reserve(rows_.size());
  for (const auto& [key, row] : rows_) out.push_back(row);
  return out;
}

// A key sits in at most one pending set, so its newest change wins. The key is copied first
// because the row is moved away.
bool PreferenceMirror::Put(PreferenceRow row) {
  std::string key = row.key;
  pendingErases_.erase(key);
  rows_[key] = std::move(row);
  pendingPuts_.insert(std::move(key));
  return Flush();
}

bool PreferenceMirror::PutAll(std::vector<PreferenceRow> rows) {
  for (PreferenceRow& row : rows) {
    std::string key = row.key;
    pendingErases_.erase(key);
    rows_[key] = std::move(row);
    pendingPuts_.insert(std::move(key));
  }
  return Flush();
}

// The erase is queued even when rows_ lacks the key, since the file may still hold it.
bool PreferenceMirror::Erase(std::string_view key) {
  if (auto it = rows_.find(key); it != rows_.end()) rows_.erase(it);
  if (auto it = pendingPuts_.find(key); it != pendingPuts_.end()) pendingPuts_.erase(it);
  pendingErases_.emplace(key);
  return Flush();
}

// The clear covers earlier pending work, so that is dropped; puts made later are applied after the
// clear.
bool PreferenceMirror::EraseAll() {
  rows_.clear();
  pendingPuts_.clear();
  pendingErases_.clear();
  eraseAllPending_ = true;
  return Flush();
}

bool PreferenceMirror::Flush() {
  if (!HasPending()) return true;
  std::vector<PreferenceRow> puts;
  for (const std::string& key : pendingPuts_) puts.push_back(rows_.at(key));
  const std::vector<std::string> erases(pendingErases_.begin(), pendingErases_.end());
  auto result = db_.Apply(puts, erases, eraseAllPending_);
  if (result == PreferenceDatabase::WriteResult::Recreated) {
    // The file was broken and is empty now: everything this process knows goes back in.
    result = db_.Apply(Rows(), {}, false);
  }
  if (result != PreferenceDatabase::WriteResult::Committed) return false;
  pendingPuts_.clear();
  pendingErases_.clear();
  eraseAllPending_ = false;
  return true;
}

std::optional<std::vector<PreferenceRow>> PreferenceMirror::Poll(bool force) {
  const auto now = std::chrono::steady_clock::now();
  if (!force && now < nextPoll_) return std::nullopt;
  nextPoll_ = now + refreshInterval_;
  if (!db_.ChangedElsewhere()) return std::nullopt;
  auto fresh = db_.LoadAll();
  if (!fresh) return std::nullopt;

  RowMap rebuilt;
  for (PreferenceRow& row : *fresh) rebuilt[row.key] = std::move(row);
  // Unwritten local changes are newer than anything in the file.
  for (const std::string& key : pendingErases_) rebuilt.erase(key);
  for (const std::string& key : pendingPuts_) rebuilt[key] = rows_.at(key);
  // With A and B in the file, a pending clear and a pending put of C, only C remains.
  if (eraseAllPending_) {
    std::erase_if(rebuilt, [&](const auto& kv) { return !pendingPuts_.contains(kv.first); });
  }
  rows_ = std::move(rebuilt);
  Flush();
  return Rows();
}

}  // namespace engine
