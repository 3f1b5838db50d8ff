#include "platform/physics/box_triangle_algorithm.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>

#include <algorithm>
#include <cfloat>

namespace engine {

namespace {

// An axis overlap within this of the face's own still counts as the face's: a box flat on
// the ground has the face normal among its own axes and the edge cross products.
constexpr btScalar AXIS_SLACK = 1e-3f;
// A corner this far outside the triangle's edges still rests on it (the neighbour shares it).
constexpr btScalar EDGE_SLACK = 1e-4f;

struct Interval {
  btScalar lo, hi;
};

Interval Project(const btVector3* points, int count, const btVector3& axis) {
  Interval r{FLT_MAX, -FLT_MAX};
  for (int i = 0; i < count; ++i) {
    const btScalar d = axis.dot(points[i]);
    r.lo = std::min(r.lo, d);
    r.hi = std::max(r.hi, d);
  }
  return r;
}

btScalar Overlap(const Interval& a, const Interval& b) { return std::min(a.hi - b.lo, b.hi - a.lo); }

bool InsideTriangle(const btVector3 tri[3], const btVector3& normal, const btVector3& p) {
  for (int e = 0; e < 3; ++e) {
    const btVector3& a = tri[e];
    const btVector3& b = tri[(e + 1) % 3];
    const btVector3 inward = normal.cross(b - a);
    const btScalar len = inward.length();
    if (len < SIMD_EPSILON) return false;
    if (inward.dot(p - a) / len < -EDGE_SLACK) return false;
  }
  return true;
}

}  // namespace

BoxTriangleAlgorithm::BoxTriangleAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                                           const btCollisionObjectWrapper* body0,
                                           const btCollisionObjectWrapper* body1,
                                           btCollisionAlgorithmCreateFunc* general)
    : btActivatingCollisionAlgorithm(ci, body0, body1), ci_(ci), wrap0_(body0), wrap1_(body1), general_(general) {}

BoxTriangleAlgorithm::~BoxTriangleAlgorithm() {
  if (!fallback_) return;
  fallback_->~btCollisionAlgorithm();
  ci_.m_dispatcher1->freeCollisionAlgorithm(fallback_);
}

void BoxTriangleAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
  if (fallback_) fallback_->getAllContactManifolds(manifolds);
}

void BoxTriangleAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                            const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                                            btManifoldResult* result) {
  const bool boxFirst = body0->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE;
  const btCollisionObjectWrapper* box = boxFirst ? body0 : body1;
  const btCollisionObjectWrapper* triangle = boxFirst ? body1 : body0;
  if (FaceContacts(box, triangle, result)) return;
  General(body0, body1, info, result);
}

void BoxTriangleAlgorithm::General(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                   const btDispatcherInfo& info, btManifoldResult* result) {
  if (!fallback_) fallback_ = general_->CreateCollisionAlgorithm(ci_, wrap0_, wrap1_);
  fallback_->processCollision(body0, body1, info, result);
}

bool BoxTriangleAlgorithm::FaceContacts(const btCollisionObjectWrapper* boxWrap,
                                        const btCollisionObjectWrapper* triWrap, btManifoldResult* result) const {
  const auto* boxShape = static_cast<const btBoxShape*>(boxWrap->getCollisionShape());
  const auto* triShape = static_cast<const btTriangleShape*>(triWrap->getCollisionShape());
  const btTransform& boxXf = boxWrap->getWorldTransform();
  const btTransform& triXf = triWrap->getWorldTransform();
  const btScalar triMargin = triShape->getMargin();

  btVector3 tri[3];
  for (int i = 0; i < 3; ++i) tri[i] = triXf * triShape->m_vertices1[i];
  btVector3 normal = (tri[1] - tri[0]).cross(tri[2] - tri[0]);
  if (normal.length2() < SIMD_EPSILON) return false;
  normal.normalize();
  const btVector3 centre = boxXf.getOrigin();
  // Triangles have two sides: the face looks at the box.
  if (normal.dot(centre - tri[0]) < 0) normal = -normal;

  const btVector3 half = boxShape->getHalfExtentsWithMargin();
  const btMatrix3x3& basis = boxXf.getBasis();
  const btVector3 axes[3] = {basis.getColumn(0), basis.getColumn(1), basis.getColumn(2)};
  btVector3 corners[8];
  for (int n = 0; n < 8; ++n)
    corners[n] = centre + axes[0] * ((n & 1) ? half.x() : -half.x()) + axes[1] * ((n & 2) ? half.y() : -half.y()) +
                 axes[2] * ((n & 4) ? half.z() : -half.z());

  const btScalar faceLevel = normal.dot(tri[0]) + triMargin;
  const Interval boxOnNormal = Project(corners, 8, normal);
  const btScalar facePenetration = faceLevel - boxOnNormal.lo;
  // Apart, or sunk past its own centre: the general test finds the near points and the way out.
  if (facePenetration < 0 || faceLevel > normal.dot(centre)) return false;

  // The face must be the axis of least overlap, or the box meets an edge or a corner.
  const btVector3 edges[3] = {tri[1] - tri[0], tri[2] - tri[1], tri[0] - tri[2]};
  for (const btVector3& axis : axes) {
    if (std::abs(axis.dot(normal)) > 1 - 1e-4f) continue;  // the face normal itself
    const btScalar o = Overlap(Project(corners, 8, axis), Project(tri, 3, axis));
    if (o < facePenetration - AXIS_SLACK) return false;
  }
  for (const btVector3& a : axes)
    for (const btVector3& e : edges) {
      btVector3 axis = a.cross(e);
      const btScalar len = axis.length();
      if (len < 1e-4f * e.length()) continue;
      axis /= len;
      if (std::abs(axis.dot(normal)) > 1 - 1e-4f) continue;
      const btScalar o = Overlap(Project(corners, 8, axis), Project(tri, 3, axis));
      if (o < facePenetration - AXIS_SLACK) return false;
    }

  // Points are given in the manifold's body order (the result maps them to its own): the
  // normal points from the second body to the first, the point lies on the second.
  btPersistentManifold* manifold = result->getPersistentManifold();
  const bool triangleFirst = manifold->getBody0() == triWrap->getCollisionObject();
  const btScalar breaking = manifold->getContactBreakingThreshold();
  int added = 0;
  for (const btVector3& c : corners) {
    const btScalar distance = normal.dot(c) - faceLevel;
    if (distance > breaking || !InsideTriangle(tri, normal, c)) continue;
    if (triangleFirst) result->addContactPoint(-normal, c, distance);
    else result->addContactPoint(normal, c - normal * distance, distance);
    ++added;
  }
  return added > 0;
}

btCollisionAlgorithm* BoxTriangleAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
  void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(BoxTriangleAlgorithm));
  return new (mem) BoxTriangleAlgorithm(ci, body0, body1, general_);
}

}  // namespace engine
