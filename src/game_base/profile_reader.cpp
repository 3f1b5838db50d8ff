/*
 * Validates one JSON object field by field and converts the values to C++ types. Required reads go
 * through Field, which returns null once an error exists, and optional reads test ok() themselves.
 * A reader and the sections made from it write to the same error string, and FailAt keeps only the
 * first message. A reader holds references to the JSON and to that string, so both must outlive
 * it.
 */
#include "game_base/profile_reader.h"

#include <cmath>
#include <limits>

namespace tarmac {
namespace {

// A static object, because readers keep a reference to it when their own value is missing or is no
// object.
const nlohmann::json& EmptyObject() {
  static const nlohmann::json empty = nlohmann::json::object();
  return empty;
}

// Positions and angles of the game's world: nothing real reaches a million.
constexpr double MAX_COORDINATE = 1e6;

// Returns 0 to 15, or -1 for any other character; 'b' gives 1 + 10 = 11.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// The ok() test keeps an earlier message. The text is built from path_ because the parameter has
// already been moved from.
ProfileReader::ProfileReader(const nlohmann::json& object, std::string path, std::string& error)
    : object_(object.is_object() ? object : EmptyObject()), path_(std::move(path)), error_(error) {
  if (!object.is_object() && ok()) error_ = (path_.empty() ? std::string("the profile") : path_) + ": must be a JSON object";
}

// Key "spawnPosition" in section "gameInfo" gives "gameInfo.spawnPosition"; at the root the key
// stands alone.
std::string ProfileReader::Where(const char* key) const { return path_.empty() ? key : path_ + "." + key; }

void ProfileReader::Fail(const char* key, const std::string& problem) const { FailAt(Where(key), problem); }

void ProfileReader::FailAt(const std::string& where, const std::string& problem) const {
  if (ok()) error_ = where + ": " + problem;
}

// Null means that an error is set, either just now or by an earlier read, so callers return their
// empty value without reporting anything. The pointer refers into the document itself.
const nlohmann::json* ProfileReader::Field(const char* key) const {
  if (!ok()) return nullptr;
  auto it = object_.find(key);
  if (it == object_.end()) {
    Fail(key, "missing");
    return nullptr;
  }
  return &*it;
}

// The result can be used even on failure: it then reads an empty object, and since the error is
// already set its reads add no messages.
ProfileReader ProfileReader::Section(const char* key) const {
  const nlohmann::json* value = Field(key);
  if (value && !value->is_object()) Fail(key, "must be a JSON object");
  return ProfileReader(value && value->is_object() ? *value : EmptyObject(), Where(key), error_);
}

std::string ProfileReader::String(const char* key) const {
  const nlohmann::json* value = Field(key);
  if (!value) return {};
  if (!value->is_string() || value->get_ref<const std::string&>().empty()) {
    Fail(key, "must be a non-empty string");
    return {};
  }
  return value->get<std::string>();
}

int ProfileReader::Int(const char* key, int min, int max) const {
  const nlohmann::json* value = Field(key);
  if (!value) return min;
  // A value above the signed range is compared as unsigned first. Read as long long,
  // 18446744073709551615 would become -1 and could pass a range that includes -1.
  const bool tooLarge = value->is_number_unsigned() && value->get<unsigned long long>() > static_cast<unsigned long long>(max);
  // The type test comes before the conversions. A number written as 3.0 is a floating-point value
  // in JSON and is refused.
  if (!value->is_number_integer() || tooLarge || value->get<long long>() < min || value->get<long long>() > max) {
    Fail(key, "must be a whole number from " + std::to_string(min) + " to " + std::to_string(max));
    return min;
  }
  return value->get<int>();
}

// Only an absent key gives the fallback, which is not checked against the range. A key present
// with null goes to Int and fails.
int ProfileReader::OptionalInt(const char* key, int fallback, int min, int max) const {
  return ok() && object_.contains(key) ? Int(key, min, max) : fallback;
}

bool ProfileReader::OptionalBool(const char* key, bool fallback) const {
  if (!ok() || !object_.contains(key)) return fallback;
  const nlohmann::json& value = object_.at(key);
  if (!value.is_boolean()) {
    Fail(key, "must be true or false");
    return fallback;
  }
  return value.get<bool>();
}

// The length must match exactly; the elements are left for the caller to check.
const nlohmann::json* ProfileReader::Array(const char* key, std::size_t size) const {
  const nlohmann::json* value = Field(key);
  if (value && (!value->is_array() || value->size() != size)) {
    Fail(key, "must be an array of " + std::to_string(size) + " values");
    return nullptr;
  }
  return value;
}

engine::Vec3 ProfileReader::Vector3(const char* key) const {
  const nlohmann::json* value = Array(key, 3);
  if (!value) return {};
  engine::Vec3 v{};
  for (int i = 0; i < 3; ++i) {
    const nlohmann::json& n = (*value)[i];
    // The limit is tested on the double, before narrowing to float. 1000000 is accepted and
    // 1000001 is refused.
    if (!n.is_number() || !std::isfinite(n.get<double>()) ||
        std::fabs(n.get<double>()) > MAX_COORDINATE) {
      Fail(key, "must be an array of three finite numbers");
      return {};
    }
    v[i] = n.get<float>();
  }
  return v;
}

Bytes ProfileReader::ParseHex(const nlohmann::json& value, const std::string& where) const {
  const bool isText = value.is_string() && !value.get_ref<const std::string&>().empty();
  const std::string text = isText ? value.get<std::string>() : std::string();
  Bytes bytes;
  // Writing the bound as i + 1 avoids subtracting from the size of an empty text, and it leaves an
  // odd last digit unread. "1f" gives 1 * 16 + 15 = 31.
  for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
    const int high = HexDigit(text[i]);
    const int low = HexDigit(text[i + 1]);
    if (high < 0 || low < 0) break;
    bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
  }
  // One length comparison catches both a bad digit and an odd count: "abc" yields one byte, and 2
  // is not 3. Empty text would pass it as 0 = 0, hence isText.
  if (!isText || bytes.size() * 2 != text.size()) {
    FailAt(where, "must be a non-empty string of hexadecimal digit pairs");
    return {};
  }
  return bytes;
}

Bytes ProfileReader::Hex(const char* key) const {
  const nlohmann::json* value = Field(key);
  return value ? ParseHex(*value, Where(key)) : Bytes{};
}

// The result has `size` entries even on failure, with empty ones from the failing element on, so
// indexing below `size` stays valid.
std::vector<Bytes> ProfileReader::HexArray(const char* key, std::size_t size) const {
  std::vector<Bytes> items(size);
  const nlohmann::json* value = Array(key, size);
  for (std::size_t i = 0; value && i < size && ok(); ++i) {
    items[i] = ParseHex((*value)[i], Where(key) + "[" + std::to_string(i) + "]");
  }
  return items;
}

int ProfileReader::Choice(const char* key, std::initializer_list<const char*> names) const {
  const nlohmann::json* value = Field(key);
  if (!value) return -1;
  std::string allowed;
  int index = 0;
  for (const char* name : names) {
    if (value->is_string() && value->get_ref<const std::string&>() == name) return index;
    // The list for the message grows while names are compared. The index is raised here too, so
    // the first name gets no comma before it.
    allowed += (index++ ? ", " : "") + std::string("\"") + name + "\"";
  }
  Fail(key, "must be one of " + allowed);
  return -1;
}

}  // namespace tarmac

namespace tarmac {

// An absent key is no error, but a present null is. One bad entry discards the entries already
// collected.
std::map<std::string, std::string> ProfileReader::OptionalStringMap(const char* key) const {
  std::map<std::string, std::string> out;
  if (!ok()) return out;
  auto it = object_.find(key);
  if (it == object_.end()) return out;
  if (!it->is_object()) {
    Fail(key, "must be a JSON object");
    return out;
  }
  for (const auto& [name, value] : it->items()) {
    if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
      FailAt(Where(key) + "." + name, "must be a non-empty string");
      return {};
    }
    out[name] = value.get<std::string>();
  }
  return out;
}

}  // namespace tarmac
