/*
 * Finds a component's registered name by its dynamic type, or an empty string for unregistered
 * types.
 */
#include "platform/core/component_registry.h"

#include "platform/core/component.h"

namespace engine {

std::string ComponentRegistry::NameOf(const Component& c) const {
  auto it = names_.find(std::type_index(typeid(c)));
  return it == names_.end() ? std::string() : it->second;
}

}  // namespace engine
