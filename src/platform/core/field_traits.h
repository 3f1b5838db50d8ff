#pragma once
#include <functional>
#include <map>
#include <nlohmann/json_fwd.hpp>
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
// The readers of numbers, enums, references and lists are templates that need the whole
// JSON library: they live in field_readers.h, which the registration files include
// (through component_registration.h), so that this header stays light.
template <typename T, typename Enable = void>
struct FieldTraits;

template <>
struct FieldTraits<bool> {
  static bool Read(const nlohmann::json& j, bool& out, FieldContext&, std::string& err);
};

template <>
struct FieldTraits<std::string> {
  static bool Read(const nlohmann::json& j, std::string& out, FieldContext&, std::string& err);
};

bool ReadFloats(const nlohmann::json& j, float* out, int n, std::string& err);

template <>
struct FieldTraits<Vec2> {
  static bool Read(const nlohmann::json& j, Vec2& o, FieldContext&, std::string& e);
};
template <>
struct FieldTraits<Vec3> {
  static bool Read(const nlohmann::json& j, Vec3& o, FieldContext&, std::string& e);
};
// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldTraits<Vec4> {
  static bool Read(const nlohmann::json& j, Vec4& o, FieldContext&, std::string& e);
};
// Rotations are written as Euler degrees [x, y, z].
template <>
struct FieldTraits<Quat> {
  static bool Read(const nlohmann::json& j, Quat& o, FieldContext&, std::string& e);
};

template <>
struct FieldTraits<TemplateRef> {
  static bool Read(const nlohmann::json& j, TemplateRef& o, FieldContext&, std::string& e);
};

// Resolves "@id" to the object with that id in the same file (second phase).
GameObject* ResolveId(const std::string& ref, FieldContext& ctx);

}  // namespace engine
