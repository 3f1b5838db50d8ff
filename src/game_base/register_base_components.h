#pragma once

namespace engine {
class ComponentRegistry;
}

namespace tarmac {

// The types every game module shares: the kept-object marker, the back-button stack, the player settings and their companion.
void RegisterBaseComponents(engine::ComponentRegistry& registry);

}  // namespace tarmac
