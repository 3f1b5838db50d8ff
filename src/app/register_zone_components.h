#pragma once

namespace engine {
class ComponentRegistry;
}

namespace tarmac {

// Zone streaming: trigger volumes, stand-in models, the wait panel and the lifeguard.
void RegisterZoneComponents(engine::ComponentRegistry& registry);

}  // namespace tarmac
