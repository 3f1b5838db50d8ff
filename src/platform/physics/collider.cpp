/*
 * Ties a collider's life and settings to the physics world: enabling joins it, disabling or
 * destruction leaves it, and accepted setting changes go through ShapeChanged.
 */
#include "platform/physics/collider.h"

#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/physics_world.h"

namespace engine {

Collider::~Collider() {
  // OnDisable normally took the collider out already; this covers an object torn down
  // without it.
  if (world_ && placement_ != Placement::None) world_->RemoveCollider(this);
}

void Collider::OnEnable() {
  world_ = PhysicsWorld::Of(engine());
  if (!world_) {
    Log::Warning("Collider on '" + gameObject()->name() + "' has no physics world to join", gameObject());
    return;
  }
  world_->AddCollider(this);
}

void Collider::OnDisable() {
  if (world_) world_->RemoveCollider(this);
}

std::shared_ptr<btCollisionShape> Collider::TakeShapeOnceRemoved() {
  // While placed, the world still uses the shape, so it is handed over only after removal.
  if (placement_ != Placement::None) return nullptr;
  return std::move(shape_);
}

void Collider::SetTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

void Collider::SetCenter(Vec3 center) {
  if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(center.z)) return;
  center_ = center;
  ShapeChanged();
}

void Collider::SetMaterial(const PhysicMaterial& material) {
  material_ = material;
  ShapeChanged();
}

// Until OnEnable has found a world, a setter only stores its value and nobody is told.
void Collider::ShapeChanged() {
  if (world_) world_->ColliderChanged(this);
}

// Holds position and rotation only; scale goes into the shape through CreateShape.
btTransform Collider::WorldPose() const {
  const Transform& t = transform();
  return ToBt(t.TransformPoint(center_), t.rotation());
}

}  // namespace engine
