#pragma once

namespace engine {
class ComponentRegistry;
}

namespace tarmac {

// The player car, its input and status, the driving HUD and its buttons, for scene files
// and templates. Runs after the scene-flow registrations (it completes their managers).
void RegisterDriveComponents(engine::ComponentRegistry& registry);

}  // namespace tarmac
