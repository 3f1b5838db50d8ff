#pragma once
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/math.h"
#include "game_base/encryptation.h"

namespace tarmac {

// Reads typed fields out of one JSON object of a title profile. The first problem is kept
// as a message that names the field by its path ("gameInfo.spawnPosition: ..."); later
// reads then return empty values, so a caller reads everything and checks once.
class ProfileReader {
 public:
  ProfileReader(const nlohmann::json& object, std::string path, std::string& error);

  bool ok() const { return error_.empty(); }
  ProfileReader Section(const char* key) const;

  std::string String(const char* key) const;  // must be present and not empty
  int Int(const char* key, int min, int max) const;
  int OptionalInt(const char* key, int fallback, int min, int max) const;
  bool OptionalBool(const char* key, bool fallback) const;
  engine::Vec3 Vector3(const char* key) const;  // [x, y, z], finite numbers
  Bytes Hex(const char* key) const;              // an even number of hexadecimal digits
  std::vector<Bytes> HexArray(const char* key, std::size_t size) const;
  // The position of the value's name in `names`; -1 (with the error set) for any other text.
  int Choice(const char* key, std::initializer_list<const char*> names) const;
  const nlohmann::json* Array(const char* key, std::size_t size) const;
  // An optional object whose every value is a non-empty string; empty when absent.
  std::map<std::string, std::string> OptionalStringMap(const char* key) const;

  // Records a problem found by the caller's own checks.
  void Fail(const char* key, const std::string& problem) const;

 private:
  const nlohmann::json* Field(const char* key) const;
  std::string Where(const char* key) const;
  void FailAt(const std::string& where, const std::string& problem) const;
  Bytes ParseHex(const nlohmann::json& value, const std::string& where) const;

  const nlohmann::json& object_;
  std::string path_;
  std::string& error_;
};

}  // namespace tarmac
