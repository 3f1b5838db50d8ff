/*
 * Serves typed reads from values_, a decoded cache of the rows that the mirror holds. Opening and
 * polling hand back full row lists, which Rebuild decodes into a fresh cache; a set or delete
 * changes the cache first and then goes through the mirror to the file. The public methods that
 * touch the cache take mutex_ and the private helpers do not, so a helper must be called with the
 * lock held. Reads need it too, because Find may rebuild the cache.
 */
#include "platform/storage/preference_store.h"

#include <limits>

#include "platform/core/log.h"

namespace engine {

namespace {

constexpr char LOG_NAME[] = "PreferenceStore";

// A row another version of the game (or a hand edit) left in a shape this one cannot read is
// skipped: the key then reads as its default, which is what a missing value does.
std::optional<std::variant<int, float, std::string>> DecodeRow(const PreferenceRow& row) {
  switch (row.type) {
    case PreferenceStore::TYPE_INT:
      // The column holds 64-bit integers, so the range is checked before narrowing: 3000000000 is
      // rejected instead of turning into a negative int.
      if (const auto* i = std::get_if<std::int64_t>(&row.value);
          i && *i >= std::numeric_limits<int>::min() && *i <= std::numeric_limits<int>::max())
        return static_cast<int>(*i);
      return std::nullopt;
    case PreferenceStore::TYPE_FLOAT:
      if (const auto* d = std::get_if<double>(&row.value)) return static_cast<float>(*d);
      // An integer under the float code is accepted as well, so a stored 2 reads as 2.0f.
      if (const auto* i = std::get_if<std::int64_t>(&row.value)) return static_cast<float>(*i);
      return std::nullopt;
    case PreferenceStore::TYPE_STRING:
      if (const auto* s = std::get_if<std::string>(&row.value)) return *s;
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path file, StorageAccess access)
    : mirror_(std::move(file), LOG_NAME, PreferenceDatabase::Binding::Text) {
  std::lock_guard lock(mutex_);
  Rebuild(access == StorageAccess::ReadOnly ? mirror_.OpenReadOnly() : mirror_.Open());
}

// Starting from an empty cache makes keys that have left the file disappear here too.
void PreferenceStore::Rebuild(const std::vector<PreferenceRow>& rows) {
  values_.clear();
  for (const PreferenceRow& row : rows) {
    if (auto value = DecodeRow(row))
      values_.emplace(row.key, std::move(*value));
    else
      WarnOnce(row.key, "is stored in a shape this game cannot read (type code " + std::to_string(row.type) + ")");
  }
}

void PreferenceStore::WarnOnce(std::string_view key, const std::string& why) {
  // Rebuild and the getters share warned_, so a key is reported once even if it fails in both
  // places or again after a reload.
  if (!warned_.emplace(std::string(key)).second) return;
  // Keys of the plain store are fixed names, never player data: safe to name.
  Log::Warning(std::string(LOG_NAME) + ": '" + std::string(key).substr(0, 64) + "' in " + path().string() + " " + why +
               "; it reads as its default");
}

// The pointer leads into values_ and holds only until the next change or rebuild, so callers copy
// the value out before releasing the lock.
const PreferenceStore::Value* PreferenceStore::Find(std::string_view key) {
  if (auto rows = mirror_.Poll(false)) Rebuild(*rows);
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

bool PreferenceStore::Put(std::string_view key, Value value) {
  PreferenceRow row{std::string(key), 0, {}};
  if (const int* i = std::get_if<int>(&value)) {
    row.type = TYPE_INT;
    row.value = static_cast<std::int64_t>(*i);
  } else if (const float* f = std::get_if<float>(&value)) {
    row.type = TYPE_FLOAT;
    row.value = static_cast<double>(*f);
  } else {
    row.type = TYPE_STRING;
    row.value = std::get<std::string>(value);
  }
  // The row is complete by now, because i and f point into the value being moved. The cache
  // changes whether or not the commit succeeds, so a false result still leaves the new value
  // readable.
  values_.insert_or_assign(std::string(key), std::move(value));
  return mirror_.Put(std::move(row));
}

bool PreferenceStore::SetInt(std::string_view key, int value) {
  std::lock_guard lock(mutex_);
  return Put(key, value);
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) {
  std::lock_guard lock(mutex_);
  const Value* v = Find(key);
  const int* i = v ? std::get_if<int>(v) : nullptr;
  // A missing key gives the default silently; only a value of another type warns. Nothing is
  // converted, so a stored float 1.0 does not satisfy GetInt.
  if (v && !i) WarnOnce(key, "does not hold a whole number");
  return i ? *i : defaultValue;
}

bool PreferenceStore::SetFloat(std::string_view key, float value) {
  std::lock_guard lock(mutex_);
  return Put(key, value);
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) {
  std::lock_guard lock(mutex_);
  const Value* v = Find(key);
  const float* f = v ? std::get_if<float>(v) : nullptr;
  if (v && !f) WarnOnce(key, "does not hold a number");
  return f ? *f : defaultValue;
}

bool PreferenceStore::SetString(std::string_view key, std::string_view value) {
  std::lock_guard lock(mutex_);
  return Put(key, std::string(value));
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) {
  std::lock_guard lock(mutex_);
  const Value* v = Find(key);
  const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
  if (v && !s) WarnOnce(key, "does not hold text");
  return s ? *s : std::string(defaultValue);
}

bool PreferenceStore::HasKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  return Find(key) != nullptr;
}

bool PreferenceStore::DeleteKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  // The mirror is told even when the cache has no such key: a row that failed to decode is absent
  // here but still in the file.
  if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
  return mirror_.Erase(key);
}

bool PreferenceStore::DeleteAll() {
  std::lock_guard lock(mutex_);
  values_.clear();
  return mirror_.EraseAll();
}

void PreferenceStore::Refresh() {
  std::lock_guard lock(mutex_);
  // Forcing skips the refresh interval, but the cache is still rebuilt only if another connection
  // has committed.
  if (auto rows = mirror_.Poll(true)) Rebuild(*rows);
}

void PreferenceStore::SetRefreshInterval(std::chrono::milliseconds interval) {
  std::lock_guard lock(mutex_);
  mirror_.SetRefreshInterval(interval);
}

}  // namespace engine
