#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/physics_mesh.h"

namespace engine {

// A collider of arbitrary geometry. Static mesh colliders collide with every triangle
// (world geometry); `convex` ones use the mesh's convex hull, which is what a moving body
// needs: a mesh collider on a rigid body always uses its hull (with a warning when it
// was not marked convex).
class MeshCollider : public Collider {
 public:
  const std::shared_ptr<const PhysicsMesh>& mesh() const { return mesh_; }
  // A mesh built beforehand, for instance on a worker thread.
  void SetMesh(std::shared_ptr<const PhysicsMesh> mesh);
  // Builds the mesh here and now from arrays.
  void SetMeshData(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices);
  bool convex() const { return convex_; }
  void SetConvex(bool convex);
  float Volume(Vec3 scale) const override;

 protected:
  std::shared_ptr<btCollisionShape> CreateShape(Vec3 scale, bool forMovingBody) override;
  void OnDestroy() override;

 private:
  std::shared_ptr<btCollisionShape> HullShape(Vec3 scale) const;
  std::shared_ptr<btCollisionShape> TriangleShape(Vec3 scale) const;

  std::shared_ptr<const PhysicsMesh> mesh_;
  bool convex_ = false;
  bool warnedConcaveBody_ = false;
};

}  // namespace engine
