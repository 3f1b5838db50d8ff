/*
 * Validates vertex and index arrays, then turns them into Bullet shapes: a triangle tree, a convex
 * hull or both. Create builds what its kind asks for, and the getters build the rest on demand,
 * each behind its own once_flag so that threads can share one mesh. The arrays must not change
 * after Create, because the triangle shape keeps reading them.
 */
#include "platform/physics/physics_mesh.h"

#include <cmath>

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <LinearMath/btConvexHullComputer.h>

#include "platform/core/log.h"
#include "platform/physics/bullet_convert.h"

namespace engine {

namespace {
// Bullet's usual convex margin; the hull is shrunk by it so contacts land on the mesh.
constexpr float HULL_MARGIN = 0.04f;
// A thin hull is shrunk by at most this share of its inner radius.
constexpr float HULL_SHRINK_CLAMP = 0.25f;
// Flat point sets cannot be shrunk: they keep their points and a thin margin.
constexpr float FLAT_HULL_MARGIN = 0.005f;

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

PhysicsMesh::~PhysicsMesh() = default;

std::shared_ptr<PhysicsMesh> PhysicsMesh::Create(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices,
                                                 PhysicsMeshKind kind) {
  if (vertices.empty()) {
    Log::Error("Physics mesh has no vertices");
    return nullptr;
  }
  for (const Vec3& v : vertices)
    if (!Finite(v)) {
      Log::Error("Physics mesh has a vertex that is not a finite number");
      return nullptr;
    }
  const bool needTriangles = kind != PhysicsMeshKind::ConvexHull;
  if (indices.size() % 3 != 0) Log::Warning("Physics mesh index count is not a multiple of 3; the rest is ignored");
  // Drops an incomplete last triangle: 8 indices become 6. This comes before the empty check, so 2
  // indices count as no triangles.
  indices.resize(indices.size() - indices.size() % 3);
  if (needTriangles && indices.empty()) {
    Log::Error("Physics mesh has no triangles");
    return nullptr;
  }
  // Runs for hulls too, although they are built from the vertices alone.
  for (std::uint32_t i : indices)
    if (i >= vertices.size()) {
      Log::Error("Physics mesh index " + std::to_string(i) + " is out of range");
      return nullptr;
    }
  std::shared_ptr<PhysicsMesh> mesh(new PhysicsMesh());
  mesh->min_ = mesh->max_ = vertices.front();
  for (const Vec3& v : vertices) {
    mesh->min_ = glm::min(mesh->min_, v);
    mesh->max_ = glm::max(mesh->max_, v);
  }
  mesh->vertices_ = std::move(vertices);
  mesh->indices_.assign(indices.begin(), indices.end());
  // Going through the getters uses up the once_flag, so later calls return this shape instead of
  // building again. The builders read the members, which must be filled by now.
  if (needTriangles) mesh->triangleShape();
  if (kind != PhysicsMeshKind::TriangleMesh) mesh->convexHull();
  return mesh;
}

std::shared_ptr<PhysicsMesh> PhysicsMesh::CreateConvex(std::vector<Vec3> points) {
  return Create(std::move(points), {}, PhysicsMeshKind::ConvexHull);
}

btBvhTriangleMeshShape* PhysicsMesh::triangleShape() const {
  std::call_once(trianglesOnce_, [this] { BuildTriangles(); });
  return triangles_.get();
}

const btConvexHullShape* PhysicsMesh::convexHull() const {
  std::call_once(hullOnce_, [this] { BuildHull(); });
  return hull_.get();
}

void PhysicsMesh::BuildTriangles() const {
  // The once_flag counts this as done, so the getter keeps returning null and MeshCollider falls
  // back to the hull.
  if (indices_.empty()) return;
  // Bullet reads the arrays in place: they live as long as this mesh.
  meshInterface_ = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(indices_.size() / 3), const_cast<int*>(indices_.data()), static_cast<int>(3 * sizeof(int)),
      static_cast<int>(vertices_.size()), const_cast<btScalar*>(&vertices_.front().x), static_cast<int>(sizeof(Vec3)));
  // The flags ask for quantized tree boxes and for building the tree now. The shape keeps a raw
  // pointer to the interface, which is declared before it and so destroyed after it.
  triangles_.reset(new btBvhTriangleMeshShape(meshInterface_.get(), true, true));
}

void PhysicsMesh::BuildHull() const {
  btConvexHullComputer computer;
  // Returns the distance the hull was really shrunk by, which becomes its margin. A plate 0.1
  // thick has an inner radius of 0.05, so the clamp allows 0.0125 instead of 0.04.
  btScalar shrunk = computer.compute(&vertices_.front().x, static_cast<int>(sizeof(Vec3)),
                                     static_cast<int>(vertices_.size()), HULL_MARGIN, HULL_SHRINK_CLAMP);
  hull_.reset(new btConvexHullShape());
  if (shrunk > 0 && computer.vertices.size() >= 4) {
    // `false` puts off the bounding box update, which would otherwise run for every point. The
    // single recalculation at the end must follow setMargin, because the box includes the margin.
    for (int i = 0; i < computer.vertices.size(); ++i) hull_->addPoint(computer.vertices[i], false);
    hull_->setMargin(shrunk);
  } else {
    for (const Vec3& v : vertices_) hull_->addPoint(ToBt(v), false);
    hull_->optimizeConvexHull();
    hull_->setMargin(FLAT_HULL_MARGIN);
  }
  hull_->recalcLocalAabb();
}

}  // namespace engine
