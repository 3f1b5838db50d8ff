#pragma once

namespace engine {
class ComponentRegistry;
}

namespace tarmac {

// The remote configuration and analytics managers and their companions.
void RegisterRemoteComponents(engine::ComponentRegistry& registry);

}  // namespace tarmac
