#pragma once
// The field readers that are templates (numbers, enums, references, lists): they need the
// whole JSON library, so only the registration files include them (component_registration.h).
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/field_traits.h"
#include "platform/core/game_object.h"

namespace engine {

template <typename T>
struct FieldTraits<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
  static bool Read(const nlohmann::json& j, T& out, FieldContext&, std::string& err) {
    if (!j.is_number()) return err = "expected a number", false;
    if constexpr (std::is_integral_v<T>) {
      if (!j.is_number_integer()) return err = "expected an integer", false;
    }
    out = j.get<T>();
    return true;
  }
};

template <typename T>
struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
  static bool Read(const nlohmann::json& j, T& out, FieldContext&, std::string& err) {
    if (j.is_number_integer()) {
      out = static_cast<T>(j.get<int>());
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
