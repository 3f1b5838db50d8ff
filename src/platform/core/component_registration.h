#pragma once
// What the Register...Components files need: the registry, the field builder and every
// field reader. Code that only looks types up includes component_registry.h.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>

#include "platform/core/component_registry.h"
#include "platform/core/field_readers.h"

namespace engine {

// Declares a component type's scene-file fields:
//   registry.Register<Rigidbody>("Rigidbody").Field("mass", &Rigidbody::mass);
template <typename T>
class ComponentTypeBuilder {
 public:
  explicit ComponentTypeBuilder(ComponentTypeInfo& info) : info_(info) {}

  // The member may belong to a base of T (shared field lists, shared components).
  template <typename M, typename B>
    requires std::is_base_of_v<B, T>
  ComponentTypeBuilder& Field(std::string name, M B::*member) {
    info_.fields.push_back({std::move(name), [member](Component& c, const nlohmann::json& j, FieldContext& ctx,
                                                      std::string& err) {
                              return FieldTraits<M>::Read(j, static_cast<T&>(c).*member, ctx, err);
                            }});
    return *this;
  }
  // A numeric field that accepts only values inside `range`.
  template <typename M, typename B>
    requires std::is_base_of_v<B, T> && std::is_arithmetic_v<M>
  ComponentTypeBuilder& Field(std::string name, M B::*member, FieldRange range) {
    info_.fields.push_back({std::move(name), [member, range](Component& c, const nlohmann::json& j, FieldContext&,
                                                             std::string& err) {
                              return ReadNumber(j, static_cast<T&>(c).*member, range, err);
                            }});
    return *this;
  }
  // The type may be added by scene files only (ComponentTypeInfo::sceneOnly).
  ComponentTypeBuilder& SceneOnly() {
    info_.sceneOnly = true;
    return *this;
  }
  // A field read by a function: for setters or derived values.
  ComponentTypeBuilder& Custom(std::string name,
                               std::function<bool(T&, const nlohmann::json&, FieldContext&, std::string&)> fn) {
    info_.fields.push_back(
        {std::move(name), [fn](Component& c, const nlohmann::json& j, FieldContext& ctx, std::string& err) {
           return fn(static_cast<T&>(c), j, ctx, err);
         }});
    return *this;
  }

 private:
  ComponentTypeInfo& info_;
};

}  // namespace engine
