/*
 * Keeps a capsule's radius, height and axis and derives Bullet's measures from them. Volume and
 * CreateShape both go through Dimensions, so the volume matches the shape.
 */
#include "platform/physics/capsule_collider.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

namespace engine {

namespace {
constexpr float MIN_RADIUS = 0.001f;
}

void CapsuleCollider::SetRadius(float radius) {
  if (!std::isfinite(radius)) return;
  radius_ = std::abs(radius);
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  if (!std::isfinite(height)) return;
  height_ = std::abs(height);
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  direction_ = std::clamp(axis, 0, 2);
  ShapeChanged();
}

void CapsuleCollider::Dimensions(Vec3 scale, float& radius, float& cylinder) const {
  const float along = scale[direction_];
  // A capsule's cross-section stays round, so the larger of the two scales across the axis sets
  // the radius.
  const float across = std::max(scale[(direction_ + 1) % 3], scale[(direction_ + 2) % 3]);
  radius = std::max(radius_ * across, MIN_RADIUS);
  // Bullet wants the length without the caps: height 2 and radius 0.5 leave 1. A height below the
  // diameter gives 0, which is a sphere.
  cylinder = std::max(height_ * along - 2 * radius, 0.0f);
}

float CapsuleCollider::Volume(Vec3 scale) const {
  float r, c;
  Dimensions(scale, r, c);
  return 3.14159265f * r * r * (c + 4.0f / 3.0f * r);
}

std::shared_ptr<btCollisionShape> CapsuleCollider::CreateShape(Vec3 scale, bool) {
  float r, c;
  Dimensions(scale, r, c);
  switch (direction_) {
    case 0: return std::shared_ptr<btCollisionShape>(new btCapsuleShapeX(r, c));
    case 2: return std::shared_ptr<btCollisionShape>(new btCapsuleShapeZ(r, c));
    default: return std::shared_ptr<btCollisionShape>(new btCapsuleShape(r, c));
  }
}

}  // namespace engine
