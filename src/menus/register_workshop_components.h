#pragma once

namespace engine {
class ComponentRegistry;
}

namespace tarmac {

// The workshop: the building in the world and its trigger volumes, the workshop screen,
// its buttons and the minimal screen controller.
void RegisterWorkshopComponents(engine::ComponentRegistry& registry);

}  // namespace tarmac
