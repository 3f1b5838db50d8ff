#include "platform/physics/mesh_collider.h"

#include <cmath>

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/worker_pool.h"
#include "platform/core/log.h"
#include "platform/physics/bullet_convert.h"

namespace engine {

namespace {
bool UnitScale(Vec3 s) { return glm::all(glm::lessThan(glm::abs(s - Vec3(1)), Vec3(1e-5f))); }
}  // namespace

void MeshCollider::SetMesh(std::shared_ptr<const PhysicsMesh> mesh) {
  mesh_ = std::move(mesh);
  ShapeChanged();
}

void MeshCollider::SetMeshData(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices) {
  auto kind = convex_ ? PhysicsMeshKind::ConvexHull : PhysicsMeshKind::TriangleMesh;
  SetMesh(PhysicsMesh::Create(std::move(vertices), std::move(indices), kind));
}

void MeshCollider::SetConvex(bool convex) {
  if (convex == convex_) return;
  convex_ = convex;
  ShapeChanged();
}

float MeshCollider::Volume(Vec3 scale) const {
  if (!mesh_) return 0;
  Vec3 s = (mesh_->boundsMax() - mesh_->boundsMin()) * scale;
  return s.x * s.y * s.z;
}

void MeshCollider::OnDestroy() {
  // A zone's merged collider is tens of megabytes of triangles and tree: handing that
  // back to the system costs the main thread milliseconds in the frame a zone unloads,
  // so a worker drops the last references.
  std::shared_ptr<btCollisionShape> shape = TakeShapeOnceRemoved();
  std::shared_ptr<const PhysicsMesh> mesh = std::move(mesh_);
  if (!mesh && !shape) return;
  engine().workers().Submit([shape = std::move(shape), mesh = std::move(mesh)]() mutable {
    shape.reset();
    mesh.reset();
  });
}

std::shared_ptr<btCollisionShape> MeshCollider::CreateShape(Vec3 scale, bool forMovingBody) {
  if (!mesh_) {
    Log::Warning("MeshCollider on '" + gameObject()->name() + "' has no mesh", gameObject());
    return nullptr;
  }
  if (forMovingBody && !convex_ && !warnedConcaveBody_) {
    warnedConcaveBody_ = true;
    Log::Warning("MeshCollider on '" + gameObject()->name() + "' moves with a body: using its convex hull",
                 gameObject());
  }
  if (convex_ || forMovingBody || !mesh_->triangleShape()) return HullShape(scale);
  return TriangleShape(scale);
}

std::shared_ptr<btCollisionShape> MeshCollider::HullShape(Vec3 scale) const {
  const btConvexHullShape* src = mesh_->convexHull();
  if (!src || src->getNumPoints() == 0) return nullptr;
  // Each collider scales its own copy; hulls are small.
  auto hull = std::shared_ptr<btConvexHullShape>(
      new btConvexHullShape(&src->getUnscaledPoints()->x(), src->getNumPoints(), sizeof(btVector3)));
  hull->setMargin(src->getMargin());
  hull->setLocalScaling(ToBt(scale));
  hull->recalcLocalAabb();
  return hull;
}

std::shared_ptr<btCollisionShape> MeshCollider::TriangleShape(Vec3 scale) const {
  btBvhTriangleMeshShape* shared = mesh_->triangleShape();
  // The tree is shared by every collider of this mesh; `keep` holds the mesh alive.
  std::shared_ptr<const PhysicsMesh> keep = mesh_;
  if (UnitScale(scale)) return std::shared_ptr<btCollisionShape>(keep, shared);
  return std::shared_ptr<btCollisionShape>(new btScaledBvhTriangleMeshShape(shared, ToBt(scale)),
                                           [keep](btCollisionShape* s) { delete s; });
}

}  // namespace engine
