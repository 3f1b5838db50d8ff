/*
 * Turns a box's local size into a Bullet shape and a volume, and passes each accepted size change
 * on through ShapeChanged.
 */
#include "platform/physics/box_collider.h"

#include <cmath>

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include "platform/physics/bullet_convert.h"

namespace engine {

namespace {
constexpr float MIN_EXTENT = 0.001f;
}

void BoxCollider::SetSize(Vec3 size) {
  if (!std::isfinite(size.x) || !std::isfinite(size.y) || !std::isfinite(size.z)) return;
  size_ = glm::abs(size);
  ShapeChanged();
}

float BoxCollider::Volume(Vec3 scale) const {
  Vec3 s = size_ * scale;
  return s.x * s.y * s.z;
}

std::shared_ptr<btCollisionShape> BoxCollider::CreateShape(Vec3 scale, bool) {
  // Bullet takes half extents: size 2 at scale 3 gives 3. The floor of 0.001 keeps a flat or
  // zero-sized box from losing a dimension.
  Vec3 half = glm::max(size_ * scale * 0.5f, Vec3(MIN_EXTENT));
  auto box = std::shared_ptr<btCollisionShape>(new btBoxShape(ToBt(half)));
  // Bullet keeps the margin inside the box; a small box must still fit it.
  box->setMargin(std::min<btScalar>(box->getMargin(), std::min({half.x, half.y, half.z}) * 0.5f));
  return box;
}

}  // namespace engine
