#pragma once
// The field readers that are templates (numbers, enums, references, lists): they need the
// whole JSON library, so only the registration files include them (component_registration.h).
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/field_traits.h"
#include "platform/core/game_object.h"

namespace engine {

// The values a numeric field accepts, declared with the field (see ComponentTypeBuilder::Field
// and ParamTable::Add). Without a declaration a field accepts any finite value its type holds.
struct FieldRange {
  double min;
  double max;
};

template <typename T>
constexpr FieldRange FullRange() {
  return {static_cast<double>(std::numeric_limits<T>::lowest()), static_cast<double>(std::numeric_limits<T>::max())};
}

// A number for a message: whole numbers without a fraction, others in the shortest form.
std::string FormatFieldNumber(double v);
std::string FormatFieldNumber(float v);

// Reads a number into `out` only when it is finite, of the field's kind and inside `range`;
// otherwise `out` keeps its value (the default) and `err` says why and what is kept.
template <typename T>
bool ReadNumber(const nlohmann::json& j, T& out, FieldRange range, std::string& err) {
  static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>);
  const auto keeps = [&out] {
    if constexpr (std::is_same_v<T, float>) return "; keeps the default " + FormatFieldNumber(out);
    else return "; keeps the default " + FormatFieldNumber(static_cast<double>(out));
  };
  if (!j.is_number()) return err = "expected a number" + keeps(), false;
  if constexpr (std::is_integral_v<T>) {
    if (!j.is_number_integer()) return err = "expected an integer" + keeps(), false;
  }
  const double v = j.get<double>();
  const FieldRange type = FullRange<T>();
  const double lo = std::max(range.min, type.min), hi = std::min(range.max, type.max);
  if (!std::isfinite(v) || v < lo || v > hi) {
    return err = j.dump() + " is outside " + FormatFieldNumber(lo) + " .. " + FormatFieldNumber(hi) + keeps(), false;
  }
  if constexpr (std::is_integral_v<T>) {
    // Integers beyond 2^53 are not exact as doubles: compare them as integers.
    if (j.is_number_unsigned()) {
      const auto u = j.get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
        return err = j.dump() + " is too large" + keeps(), false;
      out = static_cast<T>(u);
    } else {
      out = static_cast<T>(j.get<std::int64_t>());
    }
  } else {
    out = static_cast<T>(v);
  }
  return true;
}

// What a numeric field without a declared range accepts: any whole number its type holds, and
// for a fractional field what the vectors accept (ReadFloats): nothing in a game world is
// 1000 km, kilograms or seconds, and larger values overflow the physics and the renderer.
template <typename T>
constexpr FieldRange DefaultRange() {
  if constexpr (std::is_floating_point_v<T>) return {-1e6, 1e6};
  return FullRange<T>();
}

template <typename T>
struct FieldTraits<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
  static bool Read(const nlohmann::json& j, T& out, FieldContext&, std::string& err) {
    return ReadNumber(j, out, DefaultRange<T>(), err);
  }
};

template <typename T>
struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
  static bool Read(const nlohmann::json& j, T& out, FieldContext&, std::string& err) {
    if (j.is_number_integer()) {
      // By number: one of the members, when their names are known.
      const auto* names = EnumNames::Get<T>();
      const double last = names ? static_cast<double>(names->size()) - 1 : FullRange<int>().max;
      int value = 0;
      if (!ReadNumber(j, value, FieldRange{0, last}, err)) return false;
      out = static_cast<T>(value);
      return true;
    }
    if (j.is_string()) {
      if (auto* names = EnumNames::Get<T>()) {
        for (size_t i = 0; i < names->size(); ++i)
          if ((*names)[i] == j.get<std::string>()) {
            out = static_cast<T>(i);
            return true;
          }
        return err = "no member named '" + j.get<std::string>() + "'", false;
      }
    }
    return err = "expected an enum member", false;
  }
};

template <typename U>
struct FieldTraits<Ref<U>> {
  static bool Read(const nlohmann::json& j, Ref<U>& out, FieldContext& ctx, std::string& err) {
    if (j.is_null()) return out.Reset(), true;
    if (!j.is_string() || j.get<std::string>().rfind("@", 0) != 0) return err = "expected \"@id\"", false;
    std::string ref = j.get<std::string>();
    Ref<U>* target = &out;
    if (!ctx.fixups) return err = "references need a scene file", false;
    FieldContext* c = &ctx;
    std::string file = ctx.file, obj = ctx.objectName;
    auto ids = ctx.ids;
    auto report = ctx.reportError;
    ctx.fixups->push_back([target, ref, ids, report, file, obj]() {
      FieldContext local;
      local.ids = ids;
      GameObject* go = ResolveId(ref, local);
      if (!go) {
        if (report) report("dangling reference " + ref + " in object '" + obj + "'");
        return;
      }
      if constexpr (std::is_same_v<U, GameObject>) {
        *target = go;
      } else {
        U* comp = go->template GetComponent<U>();
        if (!comp) {
          if (report) report("object " + ref + " has no component of the referenced type (object '" + obj + "')");
          return;
        }
        *target = comp;
      }
    });
    (void)c;
    return true;
  }
};

template <typename V>
struct FieldTraits<std::vector<V>> {
  static bool Read(const nlohmann::json& j, std::vector<V>& out, FieldContext& ctx, std::string& err) {
    if (!j.is_array()) return err = "expected an array", false;
    // Read in place: an element's "@id" reference is resolved later into its slot, which
    // must still exist then (a bad element leaves the list read up to it).
    out.clear();
    out.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      if (!FieldTraits<V>::Read(j[i], out[i], ctx, err)) {
        err = "element " + std::to_string(i) + ": " + err;
        return false;
      }
    }
    return true;
  }
};

}  // namespace engine
