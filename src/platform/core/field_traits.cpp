/*
 * Turns JSON values into plain field types (booleans, strings, vectors, rotations, colours,
 * template paths) and formats numbers for the error messages. A reader either fills its output and
 * returns true, or returns false with a reason in the error string and leaves the output
 * untouched, so a default survives bad input. The vector, rotation and colour-array readers share
 * ReadFloats for shape and range checks. ResolveId serves the second phase, when the id map can be
 * searched.
 */
#include "platform/core/field_traits.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>

namespace engine {

// Built on the first call, so a Register that runs during static initialisation already finds a
// live table.
std::map<std::type_index, std::vector<std::string>>& EnumNames::Table() {
  static std::map<std::type_index, std::vector<std::string>> t;
  return t;
}

// 1.0 fails like 2 does, because the JSON library stores it as a float, not an integer.
bool FieldTraits<bool>::Read(const nlohmann::json& j, bool& out, FieldContext&, std::string& err) {
  // 0 and 1 as hand-written files have them; any other number is a broken value, not "true".
  if (j.is_boolean()) out = j.get<bool>();
  else if (j.is_number_integer() && (j == 0 || j == 1)) out = j == 1;
  else return err = "expected a boolean (" + std::string(j.type_name()) + " given)", false;
  return true;
}

bool FieldTraits<std::string>::Read(const nlohmann::json& j, std::string& out, FieldContext&, std::string& err) {
  if (!j.is_string()) return err = "expected a string", false;
  out = j.get<std::string>();
  return true;
}

bool FieldTraits<Vec2>::Read(const nlohmann::json& j, Vec2& o, FieldContext&, std::string& e) {
  return ReadFloats(j, &o.x, 2, e);
}

bool FieldTraits<Vec3>::Read(const nlohmann::json& j, Vec3& o, FieldContext&, std::string& e) {
  return ReadFloats(j, &o.x, 3, e);
}

bool FieldTraits<Quat>::Read(const nlohmann::json& j, Quat& o, FieldContext&, std::string& e) {
  Vec3 eul;
  // The element limit applies to the angles in degrees, before the conversion.
  if (!ReadFloats(j, &eul.x, 3, e)) return false;
  o = EulerToQuat(eul);
  return true;
}

bool FieldTraits<TemplateRef>::Read(const nlohmann::json& j, TemplateRef& o, FieldContext&, std::string& e) {
  if (j.is_null()) return o.path.clear(), true;
  if (!j.is_string()) return e = "expected \"template:path\"", false;
  std::string s = j.get<std::string>();
  if (s.rfind("template:", 0) != 0) return e = "expected \"template:path\"", false;
  // Skips the 9 characters of "template:", so "template:templates/car.json" gives
  // "templates/car.json".
  o.path = s.substr(9);
  return true;
}

std::string FormatFieldNumber(double v) {
  char text[32];
  // Whole numbers print in full: 2147483647 would come out of %.9g as 2.14748365e+09. The 1e15
  // bound also keeps the digits within the buffer.
  if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15)
    std::snprintf(text, sizeof text, "%.0f", v);
  else
    std::snprintf(text, sizeof text, "%.9g", v);
  return text;
}

std::string FormatFieldNumber(float v) {
  // A float's default as the designer wrote it (0.35, not 0.349999994).
  if (!std::isfinite(v) || v == std::floor(v)) return FormatFieldNumber(static_cast<double>(v));
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", static_cast<double>(v));
  return text;
}

// `out` must point at n adjacent floats; callers pass the address of a vector's x.
bool ReadFloats(const nlohmann::json& j, float* out, int n, std::string& err) {
  if (!j.is_array() || static_cast<int>(j.size()) != n) {
    err = "expected an array of " + std::to_string(n) + " numbers";
    return false;
  }
  for (int i = 0; i < n; ++i) {
    if (!j[i].is_number()) {
      err = "expected an array of " + std::to_string(n) + " numbers";
      return false;
    }
    // Non-finite or beyond float: the field keeps its default rather than becoming infinite.
    // Positions, sizes, angles and colours of a game world: nothing real is 1000 km or more,
    // and larger values overflow the physics and the generators.
    constexpr double MAX_VECTOR_ELEMENT = 1e6;
    const double v = j[i].get<double>();
    if (!std::isfinite(v) || std::fabs(v) > MAX_VECTOR_ELEMENT) {
      err = "element " + std::to_string(i) + " (" + j[i].dump() + ") is outside -1000000 .. 1000000; keeps the default";
      return false;
    }
  }
  // Copied only after every element has passed, so a bad last element cannot leave a half-written
  // vector.
  for (int i = 0; i < n; ++i) out[i] = j[i].get<float>();
  return true;
}

namespace {
// A colour's channels: none below 0, and tints may brighten up to MAX_CHANNEL times.
constexpr float MAX_CHANNEL = 16.0f;
bool ChannelsInRange(const Vec4& c, std::string& e) {
  for (int i = 0; i < 4; ++i) {
    if (c[i] < 0.0f || c[i] > MAX_CHANNEL) {
      e = "channel " + std::to_string(i) + " (" + FormatFieldNumber(c[i]) + ") is outside 0 .. 16; keeps the default";
      return false;
    }
  }
  return true;
}
}  // namespace

bool FieldTraits<Vec4>::Read(const nlohmann::json& j, Vec4& o, FieldContext&, std::string& e) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    // Alpha starts at 255, so "#rrggbb" is opaque: "#ff0000" becomes (1, 0, 0, 1).
    unsigned r = 0, g = 0, b = 0, a = 255;
    if (s.size() == 7 && std::sscanf(s.c_str(), "#%2x%2x%2x", &r, &g, &b) == 3) {
    } else if (s.size() == 9 && std::sscanf(s.c_str(), "#%2x%2x%2x%2x", &r, &g, &b, &a) == 4) {
    } else {
      e = "expected a colour \"#rrggbb\"";
      return false;
    }
    o = Vec4(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
    return true;
  }
  // Starts at 1 so that a three-element array keeps alpha 1; `o` is assigned only once the
  // channels pass too.
  Vec4 c(1.0f);
  if (!ReadFloats(j, &c.x, j.is_array() && j.size() == 3 ? 3 : 4, e) || !ChannelsInRange(c, e)) return false;
  o = c;
  return true;
}

GameObject* ResolveId(const std::string& ref, FieldContext& ctx) {
  // The map's keys have no '@'. A missing map, a malformed reference and an unknown id all give
  // null, which the Ref reader's fixup reports as dangling.
  if (!ctx.ids || ref.size() < 2 || ref[0] != '@') return nullptr;
  auto it = ctx.ids->find(ref.substr(1));
  return it == ctx.ids->end() ? nullptr : it->second;
}

}  // namespace engine
