#pragma once

namespace engine {
class ComponentRegistry;
}

namespace tarmac {

// The ads manager and its companions.
void RegisterAdsComponents(engine::ComponentRegistry& registry);

}  // namespace tarmac
