#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/component_registration.h"
#include "platform/core/component_registry.h"
#include "platform/core/field_traits.h"

namespace engine {

// The scene-file fields of a generator's settings struct, declared once and used two
// ways: as the component's registered fields, and to read the same settings straight
// from another scene's file on a worker thread (the persistent world builds the zones'
// stand-ins and lane graph from the zone files without loading them).
template <typename P>
class ParamTable {
 public:
  template <typename M>
  ParamTable& Add(const char* name, M P::*member) {
    entries_.push_back({name, [member](P& p, const nlohmann::json& j, std::string& err) {
                          engine::FieldContext ctx;
                          return engine::FieldTraits<M>::Read(j, p.*member, ctx, err);
                        }});
    return *this;
  }

  // A numeric setting that accepts only values inside `range`.
  template <typename M>
    requires std::is_arithmetic_v<M>
  ParamTable& Add(const char* name, M P::*member, FieldRange range) {
    entries_.push_back({name, [member, range](P& p, const nlohmann::json& j, std::string& err) {
                          return engine::ReadNumber(j, p.*member, range, err);
                        }});
    return *this;
  }

  // Fields of a component entry of a scene file ({"type": ..., "field": value}); keys
  // that are not fields are ignored. False with `err` set at the first bad value.
  bool Read(P& params, const nlohmann::json& component, std::string& err) const {
    for (const Entry& e : entries_) {
      auto it = component.find(e.name);
      if (it == component.end()) continue;
      if (!e.read(params, *it, err)) {
        err = std::string(e.name) + ": " + err;
        return false;
      }
    }
    return true;
  }

  // Declares every field on component type C, whose settings live in `C::*params`.
  template <typename C>
  void RegisterOn(engine::ComponentTypeBuilder<C>& builder, P C::*params) const {
    for (const Entry& e : entries_) {
      auto read = e.read;
      builder.Custom(e.name, [read, params](C& c, const nlohmann::json& j, engine::FieldContext&, std::string& err) {
        return read(c.*params, j, err);
      });
    }
  }

 private:
  struct Entry {
    const char* name;
    std::function<bool(P&, const nlohmann::json&, std::string&)> read;
  };
  std::vector<Entry> entries_;
};

// The first component of type `type` in a scene document (objects and their children),
// or null.
const nlohmann::json* FindComponentEntry(const nlohmann::json& doc, const std::string& type);

}  // namespace engine
