#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/core/math.h"

class btBvhTriangleMeshShape;
class btConvexHullShape;
class btTriangleIndexVertexArray;

namespace engine {

enum class PhysicsMeshKind { TriangleMesh, ConvexHull, Both };

// Collision geometry built from vertex and index arrays, shared by any number of mesh
// colliders. Building it is the slow part (a bounding-volume tree over every triangle,
// or a hull), so it may run on a worker thread: Create touches no engine state. The
// world generator builds its merged static meshes this way and hands them to
// MeshCollider::SetMesh on the main thread.
class PhysicsMesh {
 public:
  // Indices are triangles, three per face. Bad input (no triangles, an index out of
  // range, a non-finite vertex) is logged and gives null.
  static std::shared_ptr<PhysicsMesh> Create(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices,
                                             PhysicsMeshKind kind = PhysicsMeshKind::TriangleMesh);
  // A point cloud for a convex hull (no triangles needed).
  static std::shared_ptr<PhysicsMesh> CreateConvex(std::vector<Vec3> points);

  ~PhysicsMesh();
  PhysicsMesh(const PhysicsMesh&) = delete;
  PhysicsMesh& operator=(const PhysicsMesh&) = delete;

  std::size_t vertexCount() const { return vertices_.size(); }
  std::size_t triangleCount() const { return indices_.size() / 3; }
  Vec3 boundsMin() const { return min_; }
  Vec3 boundsMax() const { return max_; }

  // Built on first use when Create was not asked for it (thread-safe). Null for a point
  // cloud asked for triangles.
  btBvhTriangleMeshShape* triangleShape() const;
  // Hull points pulled in by the collision margin, so that the hull plus its margin
  // matches the mesh; with margin().
  const btConvexHullShape* convexHull() const;

 private:
  PhysicsMesh() = default;
  void BuildTriangles() const;
  void BuildHull() const;

  std::vector<Vec3> vertices_;
  std::vector<int> indices_;
  Vec3 min_{0}, max_{0};
  mutable std::once_flag trianglesOnce_, hullOnce_;
  mutable std::unique_ptr<btTriangleIndexVertexArray> meshInterface_;
  mutable std::unique_ptr<btBvhTriangleMeshShape> triangles_;
  mutable std::unique_ptr<btConvexHullShape> hull_;
};

}  // namespace engine
