#pragma once
#include <memory>
#include <vector>

#include "world/generated_content.h"

namespace engine {
class GameObject;
class PhysicsMesh;
}  // namespace engine

namespace tarmac {

// Static physics of generated world content. On the worker, every box and triangle
// mesh of a generation job is merged into one triangle mesh and its collision tree is
// built there (the slow part); on the main thread it becomes a single MeshCollider on a
// child object on the "World" layer, so a whole city costs the physics world one static
// collider.
std::shared_ptr<engine::PhysicsMesh> BuildStaticPhysicsMesh(const std::vector<BoxColliderSpec>& boxes,
                                                           const std::vector<MeshColliderSpec>& meshes);
// One child object with box colliders for the ground boxes, each cut into tiles of at
// most GROUND_TILE metres: Bullet's ray and contact tests lose centimetres on a box a
// kilometre wide (the wheels would stand on air), and are exact enough on a tile.
inline constexpr float GROUND_TILE = 128.0f;
// The child object ("Ground Colliders", on "World") that holds the ground boxes.
engine::GameObject* AddGroundHolder(engine::GameObject& owner);
// Adds boxes [first, last) to the holder; returns how many tile colliders that made.
int AddGroundBoxes(engine::GameObject& holder, const BoxColliderSpec* first, const BoxColliderSpec* last);
// Adds the collider object under `owner`; returns it (null without a mesh).
engine::GameObject* AddStaticCollider(engine::GameObject& owner, std::shared_ptr<const engine::PhysicsMesh> mesh,
                                      const char* name = "Colliders");

}  // namespace tarmac
