#pragma once

namespace engine {

class ComponentRegistry;

// Registers Rigidbody, BoxCollider, SphereCollider, CapsuleCollider and MeshCollider
// with their scene-file fields.
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace engine
