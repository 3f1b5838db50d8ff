/*
 * Stores settings as sealed values under hashed names, using two sub-keys derived from one install
 * key. On a write, the name is hashed, the value is serialized and sealed, and the row goes to the
 * mirror; loading reverses the value part and fills entries_, where an entry without a value marks
 * a row that could not be read. The key must be in place before any row is loaded. Without it the
 * mirror stays closed, and entries_ alone carries the values for this run. Public methods take
 * mutex_, directly or through Get, and the private helpers rely on it being held.
 */
#include "platform/storage/scrambled_preference_store.h"

#include <bit>

#include "platform/core/log.h"
#include "platform/storage/install_key.h"

namespace engine {

namespace sc = storage_crypto;

namespace {

constexpr char LOG_NAME[] = "ScrambledPreferenceStore";
constexpr char KEY_FILE_SUFFIX[] = ".key";
// Purpose labels of the two sub-keys; they are not secrets, the install key is.
constexpr char VALUE_KEY_PURPOSE[] = "preference values v1";
constexpr char NAME_KEY_PURPOSE[] = "preference names v1";
// Joined with the name hash as associated data, this ties a sealed value to its row: moved under
// another key, it no longer opens. Changing the prefix or a purpose label makes the values already
// stored unreadable.
constexpr char AAD_PREFIX[] = "pref-v1:";

using ValueType = ScrambledPreferenceStore::ValueType;

// Writes the lowest byte first whatever the machine's byte order, so 0x01020304 becomes 04 03 02
// 01.
void AppendU32(std::string& out, std::uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((v >> shift) & 0xFF);
}

// The caller must have checked that four bytes are present. The cast to an unsigned byte matters
// where char is signed: 0xFF would otherwise widen to -1 and set all the higher bits.
std::uint32_t ReadU32(std::string_view in) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(in[static_cast<std::size_t>(i)]);
  return v;
}

template <typename T>
const char* TypeName() {
  if constexpr (std::is_same_v<T, int>) return "an integer";
  if constexpr (std::is_same_v<T, float>) return "a number";
  if constexpr (std::is_same_v<T, std::string>) return "a text";
  if constexpr (std::is_same_v<T, bool>) return "a boolean";
}

const char* TypeNameOf(const std::variant<int, float, std::string, bool>& v) {
  return std::visit([](const auto& x) { return TypeName<std::decay_t<decltype(x)>>(); }, v);
}

// The layout is one type byte followed by the payload. The integer 1 takes five bytes, the type
// and then 01 00 00 00, and a string needs no length because it runs to the end.
std::string Serialize(const std::variant<int, float, std::string, bool>& value) {
  std::string out;
  if (const int* i = std::get_if<int>(&value)) {
    out += static_cast<char>(ValueType::Int);
    AppendU32(out, static_cast<std::uint32_t>(*i));
  } else if (const float* f = std::get_if<float>(&value)) {
    out += static_cast<char>(ValueType::Float);
    AppendU32(out, std::bit_cast<std::uint32_t>(*f));
  } else if (const bool* b = std::get_if<bool>(&value)) {
    out += static_cast<char>(ValueType::Bool);
    out += static_cast<char>(*b ? 1 : 0);
  } else {
    out += static_cast<char>(ValueType::String);
    out += std::get<std::string>(value);
  }
  return out;
}

// Must mirror Serialize. Fixed-size types need their exact payload length, and an unknown type
// byte falls through to nullopt.
std::optional<std::variant<int, float, std::string, bool>> Deserialize(std::string_view plain) {
  if (plain.empty()) return std::nullopt;
  const auto type = static_cast<ValueType>(plain[0]);
  const std::string_view payload = plain.substr(1);
  switch (type) {
    case ValueType::Int:
      if (payload.size() == 4) return static_cast<int>(ReadU32(payload));
      break;
    case ValueType::Float:
      if (payload.size() == 4) return std::bit_cast<float>(ReadU32(payload));
      break;
    case ValueType::Bool:
      if (payload.size() == 1 && static_cast<std::uint8_t>(payload[0]) <= 1) return payload[0] == 1;
      break;
    case ValueType::String:
      // A type byte with nothing after it is a valid empty string, unlike an entirely empty input.
      return std::string(payload);
  }
  return std::nullopt;
}

std::filesystem::path DefaultKeyPath(const std::filesystem::path& file) {
  std::filesystem::path key = file;
  // Appends to the full file name and does not replace the extension: "a.db" gives "a.db.key".
  key += KEY_FILE_SUFFIX;
  return key;
}

}  // namespace

// The path is copied, not moved, because DefaultKeyPath reads it in the same argument list and the
// order of evaluation is not fixed.
ScrambledPreferenceStore::ScrambledPreferenceStore(std::filesystem::path file, StorageAccess access)
    : ScrambledPreferenceStore(file, DefaultKeyPath(file), access) {}

ScrambledPreferenceStore::ScrambledPreferenceStore(std::filesystem::path file, std::filesystem::path keyFile,
                                                   StorageAccess access)
    : keyPath_(std::move(keyFile)), mirror_(std::move(file), LOG_NAME, PreferenceDatabase::Binding::Blob) {
  std::lock_guard lock(mutex_);
  if (access == StorageAccess::ReadOnly)
    OpenReadOnly();
  else
    OpenReadWrite();
}

// Has to run before Load and before the first NameHash, since names_ keeps hashes made with
// nameKey_.
void ScrambledPreferenceStore::UseKey(const storage_crypto::Key& installKey) {
  hasKey_ = true;
  valueKey_ = sc::DeriveKey(installKey, VALUE_KEY_PURPOSE);
  nameKey_ = sc::DeriveKey(installKey, NAME_KEY_PURPOSE);
}

void ScrambledPreferenceStore::OpenReadOnly() {
  // Without its key no value can be read; the changes of this run stay in memory either way.
  if (const auto key = InstallKey::LoadExisting(keyPath_)) {
    UseKey(*key);
    Load(mirror_.OpenReadOnly());
  }
}

void ScrambledPreferenceStore::OpenReadWrite() {
  if (keyPath_.has_parent_path()) PreferenceDatabase::CreateFolder(keyPath_.parent_path());
  const auto installKey = InstallKey::LoadOrCreate(keyPath_, LOG_NAME);
  // Returning before the mirror is opened leaves it closed, so the store reports itself as not
  // persistent.
  if (!installKey) return;  // logged; memory only
  UseKey(installKey->key);
  const std::vector<PreferenceRow> rows = mirror_.Open();
  const int unreadable = Load(rows);
  // A new key, or a key file that opens none of several values (restored from another install
  // or overwritten with bytes of the right size): they were sealed with another key, and one
  // warning covers them all. A single bad row is a damaged value, named when it is read.
  const bool otherKey = !rows.empty() && (installKey->origin != InstallKey::Origin::Loaded ||
                                          (rows.size() > 1 && unreadable == static_cast<int>(rows.size())));
  // With a loaded key, three unreadable rows out of three count as another key, while two of
  // three, or a single row on its own, count as damage and reach the last branch.
  if (otherKey && installKey->origin == InstallKey::Origin::Replaced) {
    // The damaged key file's own warning has said that stored values read as defaults.
  } else if (otherKey) {
    Log::Warning(std::string(LOG_NAME) + ": " + path().string() + " holds " + std::to_string(rows.size()) +
                 " values sealed with another key; they read as defaults and are removed from the file");
  } else if (unreadable > 0) {
    // This also covers rows no setting will ask for, such as a file copied from another install.
    Log::Warning(std::string(LOG_NAME) + ": " + std::to_string(unreadable) + " stored value(s) in " +
                 path().string() + " failed their integrity check; they read as defaults and are removed");
  }
  DropUnreadable(rows, otherKey);
}

// Removes from the file the rows that gave no value, including those whose key has the wrong
// length and so never entered entries_. With forget set, their entries go too and later reads
// return the default without a warning.
void ScrambledPreferenceStore::DropUnreadable(const std::vector<PreferenceRow>& rows, bool forget) {
  std::vector<std::string> drop;
  for (const PreferenceRow& row : rows) {
    auto it = entries_.find(row.key);
    if (it != entries_.end() && it->second.value) continue;
    drop.push_back(row.key);
    // A damaged row among good ones is still named when its setting is read.
    if (it != entries_.end() && forget) entries_.erase(it);
  }
  // Each Erase flushes by itself, so a failure here leaves the remaining keys pending in the
  // mirror.
  for (const std::string& key : drop) mirror_.Erase(key);
}

// Returns how many rows gave no value. Rows with a wrong key length are counted but not kept. The
// warned flags vanish with the old entries, so a reload can let a warning appear again.
int ScrambledPreferenceStore::Load(const std::vector<PreferenceRow>& rows) {
  entries_.clear();
  int unreadable = 0;
  for (const PreferenceRow& row : rows) {
    Entry entry{row.key.size() == sc::HASH_SIZE ? Unseal(row) : std::nullopt};
    if (!entry.value) ++unreadable;
    // A row whose key is not a name hash cannot belong to any setting.
    if (row.key.size() == sc::HASH_SIZE) entries_[row.key] = std::move(entry);
  }
  return unreadable;
}

std::string ScrambledPreferenceStore::Aad(const std::string& nameHash) const {
  return AAD_PREFIX + nameHash;
}

// Gives nullopt for a foreign format code, a value that is not bytes, a failed Open or a malformed
// payload; callers do not learn which.
std::optional<ScrambledPreferenceStore::Value> ScrambledPreferenceStore::Unseal(
    const PreferenceRow& row) const {
  const auto* sealed = std::get_if<std::string>(&row.value);
  if (row.type != FORMAT || !sealed) return std::nullopt;
  const auto plain = sc::Open(valueKey_, *sealed, Aad(row.key));
  if (!plain) return std::nullopt;
  return Deserialize(*plain);
}

// Computes the HMAC once per name. It depends only on the name and nameKey_, so a later run with
// the same install key finds the same row although the file never holds the name itself.
const std::string& ScrambledPreferenceStore::NameHash(std::string_view name) {
  if (auto it = names_.find(name); it != names_.end()) return it->second;
  const sc::Hash h = sc::HmacSha256(nameKey_, name);
  return names_.emplace(std::string(name), std::string(sc::AsChars(h))).first->second;
}

bool ScrambledPreferenceStore::Put(std::string_view name, Value value) {
  const std::string& hash = NameHash(name);
  std::optional<std::string> sealed;
  if (hasKey_) sealed = sc::Seal(valueKey_, Serialize(value), Aad(hash));
  // Comes after sealing because the value is moved here. The new entry also replaces an unreadable
  // one, and it stays readable in memory when sealing or writing fails.
  entries_[hash] = Entry{std::move(value)};
  if (!sealed) return false;
  return mirror_.Put(PreferenceRow{hash, FORMAT, std::move(*sealed)});
}

bool ScrambledPreferenceStore::SetFloats(std::initializer_list<std::pair<std::string_view, float>> values) {
  std::lock_guard lock(mutex_);
  std::vector<PreferenceRow> rows;
  bool sealedAll = hasKey_;
  for (const auto& [name, value] : values) {
    const std::string& hash = NameHash(name);
    entries_[hash] = Entry{Value(value)};
    if (!hasKey_) continue;
    std::optional<std::string> sealed = sc::Seal(valueKey_, Serialize(Value(value)), Aad(hash));
    if (sealed)
      rows.push_back(PreferenceRow{hash, FORMAT, std::move(*sealed)});
    else
      sealedAll = false;
  }
  // A single failed seal skips PutAll, so no part of the group reaches the file, although entries_
  // already has every new value.
  return sealedAll && mirror_.PutAll(std::move(rows));
}

template <typename T>
T ScrambledPreferenceStore::Get(std::string_view name, T defaultValue) {
  std::lock_guard lock(mutex_);
  // Polls before the lookup, because Load clears entries_ and would invalidate the iterator.
  if (auto rows = mirror_.Poll(false)) Load(*rows);
  auto it = entries_.find(NameHash(name));
  if (it == entries_.end()) return defaultValue;
  Entry& entry = it->second;
  if (entry.value) {
    // The type must match exactly: an integer is not converted for a float read, but gets the
    // warning and the default.
    if (const T* v = std::get_if<T>(&*entry.value)) return *v;
  }
  if (!entry.warned) {
    entry.warned = true;
    const std::string quoted = "\"" + std::string(name) + "\"";
    if (!entry.value)
      Log::Warning(std::string(LOG_NAME) + ": the stored value of " + quoted +
                   " failed its integrity check; reading the default");
    else
      Log::Warning(std::string(LOG_NAME) + ": " + quoted + " holds " + TypeNameOf(*entry.value) +
                   ", not " + TypeName<T>() + "; reading the default");
  }
  return defaultValue;
}

bool ScrambledPreferenceStore::SetInt(std::string_view key, int value) {
  std::lock_guard lock(mutex_);
  return Put(key, value);
}
// Get takes the lock itself, so the getters take none; the setters lock because Put does not.
int ScrambledPreferenceStore::GetInt(std::string_view key, int defaultValue) {
  return Get<int>(key, defaultValue);
}
bool ScrambledPreferenceStore::SetFloat(std::string_view key, float value) {
  std::lock_guard lock(mutex_);
  return Put(key, value);
}
float ScrambledPreferenceStore::GetFloat(std::string_view key, float defaultValue) {
  return Get<float>(key, defaultValue);
}
bool ScrambledPreferenceStore::SetString(std::string_view key, std::string_view value) {
  std::lock_guard lock(mutex_);
  return Put(key, std::string(value));
}
std::string ScrambledPreferenceStore::GetString(std::string_view key, std::string_view defaultValue) {
  return Get<std::string>(key, std::string(defaultValue));
}
bool ScrambledPreferenceStore::SetBool(std::string_view key, bool value) {
  std::lock_guard lock(mutex_);
  return Put(key, value);
}
bool ScrambledPreferenceStore::GetBool(std::string_view key, bool defaultValue) {
  return Get<bool>(key, defaultValue);
}

bool ScrambledPreferenceStore::HasKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  if (auto rows = mirror_.Poll(false)) Load(*rows);
  auto it = entries_.find(NameHash(key));
  // A value of any type counts as present, but an unreadable one does not, which agrees with the
  // getters falling back to the default.
  return it != entries_.end() && it->second.value.has_value();
}

bool ScrambledPreferenceStore::DeleteKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  const std::string& hash = NameHash(key);
  entries_.erase(hash);
  // Without a key the entry is gone from memory, yet the result is false because nothing was
  // removed from the file.
  return hasKey_ && mirror_.Erase(hash);
}

bool ScrambledPreferenceStore::DeleteAll() {
  std::lock_guard lock(mutex_);
  // names_ can stay, as its hashes do not depend on what is stored.
  entries_.clear();
  return hasKey_ && mirror_.EraseAll();
}

void ScrambledPreferenceStore::Refresh() {
  std::lock_guard lock(mutex_);
  // Unlike opening, a reload ignores the count from Load and removes no unreadable rows from the
  // file.
  if (auto rows = mirror_.Poll(true)) Load(*rows);
}

void ScrambledPreferenceStore::SetRefreshInterval(std::chrono::milliseconds interval) {
  std::lock_guard lock(mutex_);
  mirror_.SetRefreshInterval(interval);
}

}  // namespace engine
