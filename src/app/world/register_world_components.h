#pragma once

namespace engine {
class ComponentRegistry;
}

namespace tarmac {

// The world's component types: the generators (city, forest, country and highway,
// stand-ins, park, workshop site, lane graph) and ModelRenderer. Also the engine's own
// scene types the world scenes name (sun, render settings, camera, colliders, bodies)
// where their modules have not registered them.
void RegisterWorldComponents(engine::ComponentRegistry& registry);

}  // namespace tarmac
