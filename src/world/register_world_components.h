#pragma once

namespace engine {
class ComponentRegistry;
}

namespace tarmac {

// The world's component types: the generators (city, forest, country and highway,
// stand-ins, park, workshop site, lane graph), and the prop models they stamp. The
// engine's own scene types the world scenes name (sun, camera, colliders, bodies,
// ModelRenderer) come from the platform modules' registrations.
void RegisterWorldComponents(engine::ComponentRegistry& registry);

}  // namespace tarmac
