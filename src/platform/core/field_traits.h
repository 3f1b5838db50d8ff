#pragma once
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace engine {

class Engine;
class GameObject;
class Component;

// A reference to an object template file ("template:templates/car.json" in a scene file).
struct TemplateRef {
  std::string path;
  bool empty() const { return path.empty(); }
};

// What a field reader needs while a scene file is being instantiated.
struct FieldContext {
  std::string file;
  std::string objectName;
  Engine* engine = nullptr;
  // Second phase: run after every object of the file exists ("@id" references).
  std::vector<std::function<void()>>* fixups = nullptr;
  const std::unordered_map<std::string, GameObject*>* ids = nullptr;
  // Reports a dangling reference found in the second phase.
  std::function<void(const std::string&)> reportError;
};

// Names of enum members for scene files; enums without names read from integers only.
class EnumNames {
 public:
  template <typename E>
  static void Register(std::vector<std::string> names) {
    Table()[std::type_index(typeid(E))] = std::move(names);
  }
  template <typename E>
  static const std::vector<std::string>* Get() {
    auto it = Table().find(std::type_index(typeid(E)));
    return it == Table().end() ? nullptr : &it->second;
  }

 private:
  static std::map<std::type_index, std::vector<std::string>>& Table();
};

// Reads one field value from JSON. Modules may specialise it for their own types.
template <typename T, typename Enable = void>
struct FieldTraits;

template <>
struct FieldTraits<bool> {
  static bool Read(const nlohmann::json& j, bool& out, FieldContext&, std::string& err) {
    if (j.is_boolean()) out = j.get<bool>();
    else if (j.is_number_integer()) out = j.get<int>() != 0;
    else return err = "expected a boolean", false;
    return true;
  }
};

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

template <>
struct FieldTraits<std::string> {
  static bool Read(const nlohmann::json& j, std::string& out, FieldContext&, std::string& err) {
    if (!j.is_string()) return err = "expected a string", false;
    out = j.get<std::string>();
    return true;
  }
};

bool ReadFloats(const nlohmann::json& j, float* out, int n, std::string& err);

template <>
struct FieldTraits<Vec2> {
  static bool Read(const nlohmann::json& j, Vec2& o, FieldContext&, std::string& e) { return ReadFloats(j, &o.x, 2, e); }
};
template <>
struct FieldTraits<Vec3> {
  static bool Read(const nlohmann::json& j, Vec3& o, FieldContext&, std::string& e) { return ReadFloats(j, &o.x, 3, e); }
};
// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldTraits<Vec4> {
  static bool Read(const nlohmann::json& j, Vec4& o, FieldContext&, std::string& e);
};
// Rotations are written as Euler degrees [x, y, z].
template <>
struct FieldTraits<Quat> {
  static bool Read(const nlohmann::json& j, Quat& o, FieldContext&, std::string& e) {
    Vec3 eul;
    if (!ReadFloats(j, &eul.x, 3, e)) return false;
    o = EulerToQuat(eul);
    return true;
  }
};

template <>
struct FieldTraits<TemplateRef> {
  static bool Read(const nlohmann::json& j, TemplateRef& o, FieldContext&, std::string& e) {
    if (j.is_null()) return o.path.clear(), true;
    if (!j.is_string()) return e = "expected \"template:path\"", false;
    std::string s = j.get<std::string>();
    if (s.rfind("template:", 0) != 0) return e = "expected \"template:path\"", false;
    o.path = s.substr(9);
    return true;
  }
};

// Resolves "@id" to the object with that id in the same file (second phase).
GameObject* ResolveId(const std::string& ref, FieldContext& ctx);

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
