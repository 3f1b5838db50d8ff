/*
 * Turns the box and mesh specs of a generation job into static collision under a generator's
 * object. Boxes and triangle meshes are merged into one physics mesh, which the main thread then
 * hands to a single MeshCollider. Ground boxes take another path: a holder object is made first,
 * then filled with tiled box colliders over one or more calls.
 */
#include "world/world_colliders.h"

#include "world/area_limits.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_mesh.h"

namespace tarmac {

using engine::Vec3;

namespace {
void AppendBox(const BoxColliderSpec& box, std::vector<Vec3>& v, std::vector<std::uint32_t>& idx) {
  engine::Mat4 m = glm::translate(engine::Mat4(1), box.center);
  // Multiplied in after the translation, so the box turns about its own centre and not about the
  // origin.
  if (box.yawDeg != 0) m = glm::rotate(m, box.yawDeg * engine::DEG2RAD, Vec3(0, 1, 0));
  const Vec3 h = box.size * 0.5f;
  // Taken before the corners go in: with 8 vertices already there, face {0, 1, 3} becomes 8, 9,
  // 11.
  const auto base = static_cast<std::uint32_t>(v.size());
  // Bits 0, 1 and 2 of i pick the +x, +y and +z side, so corner 5 is (+x, -y, +z); FACES relies on
  // this numbering.
  for (int i = 0; i < 8; ++i)
    v.push_back(Vec3(m * engine::Vec4((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z, 1)));
  // Two triangles per face; winding does not matter to static triangle meshes.
  static const std::uint32_t FACES[12][3] = {{0, 1, 3}, {0, 3, 2}, {4, 6, 7}, {4, 7, 5}, {0, 4, 5}, {0, 5, 1},
                                             {2, 3, 7}, {2, 7, 6}, {0, 2, 6}, {0, 6, 4}, {1, 5, 7}, {1, 7, 3}};
  for (auto& f : FACES)
    for (std::uint32_t k : f) idx.push_back(base + k);
}
}  // namespace

std::shared_ptr<engine::PhysicsMesh> BuildStaticPhysicsMesh(const std::vector<BoxColliderSpec>& boxes,
                                                           const std::vector<MeshColliderSpec>& meshes) {
  std::vector<Vec3> vertices;
  std::vector<std::uint32_t> indices;
  for (const BoxColliderSpec& b : boxes) AppendBox(b, vertices, indices);
  for (const MeshColliderSpec& m : meshes) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), m.vertices.begin(), m.vertices.end());
    for (std::uint32_t i : m.indices) indices.push_back(base + i);
  }
  // Null here makes AddStaticCollider add no object.
  if (indices.empty()) return nullptr;
  auto mesh = engine::PhysicsMesh::Create(std::move(vertices), std::move(indices));
  // Build the collision tree here, on the worker, not when the collider first registers.
  if (mesh) mesh->triangleShape();
  return mesh;
}

engine::GameObject* AddGroundHolder(engine::GameObject& owner) {
  engine::GameObject* go = owner.engine().CreateGameObject("Ground Colliders");
  go->transform().SetParent(&owner.transform(), false);
  int world = owner.engine().layers().NameToLayer("World");
  // A negative index means no such layer; the object then keeps the layer it has.
  if (world >= 0) go->SetLayer(world);
  return go;
}

int AddGroundBoxes(engine::GameObject& holder, const BoxColliderSpec* first, const BoxColliderSpec* last) {
  int made = 0;
  // Axis-aligned boxes need no object of their own: the collider's centre places them.
  for (const BoxColliderSpec* b = first; b != last; ++b) {
    const int nx = AreaLimits::Cells(b->size.x, GROUND_TILE);
    const int nz = AreaLimits::Cells(b->size.z, GROUND_TILE);
    // Dividing the side evenly leaves no narrow remainder: 300 m in 3 cells gives 100 m tiles,
    // centred 50, 150 and 250 m from the corner.
    const Vec3 tile(b->size.x / nx, b->size.y, b->size.z / nz);
    // Only x and z move to the edge; y stays at the box's centre, as tiles keep the full height.
    const Vec3 corner = b->center - Vec3(b->size.x, 0, b->size.z) * 0.5f;
    for (int i = 0; i < nx; ++i)
      for (int k = 0; k < nz; ++k) {
        auto* c = holder.AddComponent<engine::BoxCollider>();
        c->SetCenter(corner + Vec3((i + 0.5f) * tile.x, 0, (k + 0.5f) * tile.z));
        c->SetSize(tile);
        ++made;
      }
  }
  return made;
}

engine::GameObject* AddStaticCollider(engine::GameObject& owner, std::shared_ptr<const engine::PhysicsMesh> mesh,
                                      const char* name) {
  if (!mesh) return nullptr;
  engine::GameObject* go = owner.engine().CreateGameObject(name);
  go->transform().SetParent(&owner.transform(), false);
  int world = owner.engine().layers().NameToLayer("World");
  if (world >= 0) go->SetLayer(world);
  go->AddComponent<engine::MeshCollider>()->SetMesh(std::move(mesh));
  return go;
}

}  // namespace tarmac
