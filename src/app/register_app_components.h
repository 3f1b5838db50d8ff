#pragma once

namespace engine {
class ComponentRegistry;
}

namespace tarmac {

// The component types of the application frame that scene files may name.
void RegisterAppComponents(engine::ComponentRegistry& registry);

}  // namespace tarmac
