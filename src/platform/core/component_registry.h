#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/field_traits.h"

namespace engine {

class Component;

struct FieldInfo {
  std::string name;
  std::function<bool(Component&, const nlohmann::json&, FieldContext&, std::string&)> read;
};

struct ComponentTypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  // Only a scene file may add it, never a template: a type that makes a whole area (a city
  // on a street lamp would make a city per lamp, each with its own lamps).
  bool sceneOnly = false;
  const FieldInfo* FindField(std::string_view n) const {
    for (auto& f : fields)
      if (f.name == n) return &f;
    return nullptr;
  }
};

// Declares a component type's fields; defined in component_registration.h, which the
// registration files include (it brings the field readers and the JSON library).
template <typename T>
class ComponentTypeBuilder;

// Every component type a scene file may name, with its fields. Each module has a
// Register...Components(ComponentRegistry&) function that the executable and tests call.
class ComponentRegistry {
 public:
  template <typename T>
  ComponentTypeBuilder<T> Register(std::string name) {
    auto& info = types_[name];
    info.name = name;
    info.type = std::type_index(typeid(T));
    info.create = [] { return std::unique_ptr<Component>(new T()); };
    info.fields.clear();
    names_[info.type] = name;
    return ComponentTypeBuilder<T>(info);
  }
  const ComponentTypeInfo* Find(std::string_view name) const {
    auto it = types_.find(std::string(name));
    return it == types_.end() ? nullptr : &it->second;
  }
  std::string NameOf(const Component& c) const;
  template <typename T>
  std::string NameOf() const {
    auto it = names_.find(std::type_index(typeid(T)));
    return it == names_.end() ? std::string() : it->second;
  }
  std::size_t size() const { return types_.size(); }

 private:
  std::unordered_map<std::string, ComponentTypeInfo> types_;
  std::unordered_map<std::type_index, std::string> names_;
};

}  // namespace engine
