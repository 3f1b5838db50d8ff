/*
 * Supplies a sphere's volume and Bullet shape, both from the radius times the largest scale axis.
 */
#include "platform/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btSphereShape.h>

namespace engine {

namespace {
constexpr float MIN_RADIUS = 0.001f;
float MaxAxis(Vec3 s) { return std::max({s.x, s.y, s.z}); }
}  // namespace

void SphereCollider::SetRadius(float radius) {
  if (!std::isfinite(radius)) return;
  // A negative radius counts as its size; NaN and infinity leave the old one.
  radius_ = std::abs(radius);
  ShapeChanged();
}

float SphereCollider::Volume(Vec3 scale) const {
  float r = radius_ * MaxAxis(scale);
  // The factor is 4π/3. Radius 0.5 at scale (1, 2, 1) gives r = 1.
  return 4.18879f * r * r * r;
}

std::shared_ptr<btCollisionShape> SphereCollider::CreateShape(Vec3 scale, bool) {
  return std::shared_ptr<btCollisionShape>(new btSphereShape(std::max(radius_ * MaxAxis(scale), MIN_RADIUS)));
}

}  // namespace engine
