/*
 * Wraps one Bullet body that lives as long as the component, while the physics world adds, removes
 * and rebuilds it. Setters store the value and either push it to Bullet at once or, where the
 * shape, mass centre or world membership is affected, mark the body dirty for a later rebuild.
 * Calls that need current mass and inertia go through EnsureBuilt first. Bullet places a body at
 * its centre of mass, so poses pass through ObjectToBody and BodyToObject, which share comScaled_.
 */
#include "platform/physics/rigidbody.h"

#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

namespace engine {

namespace {
// Mass must stay above zero, since Bullet treats a body of zero mass as immovable.
constexpr float MIN_MASS = 1e-4f;

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Unity-style drag d shrinks velocity by about d × dt per second-step; Bullet's damping
// multiplies by (1 - damping)^dt, so damping = 1 - e^-d gives e^(-d·dt).
btScalar DragToDamping(float drag) { return drag <= 0 ? 0 : btScalar(1) - std::exp(-drag); }

// Expects the y and z bits right above xBit; a set bit gives factor 0, which blocks that axis.
// Bits 10 with xBit 2 give (0, 1, 0): x and z are locked, y is free.
btVector3 AxisFactors(unsigned bits, unsigned xBit) {
  return btVector3((bits & xBit) ? 0 : 1, (bits & (xBit << 1)) ? 0 : 1, (bits & (xBit << 2)) ? 0 : 1);
}
}  // namespace

// The body starts on an empty compound with zero inertia; colliders arrive with a rebuild. The
// user pointer leads from Bullet's object back to this component through tag_. compound_ is
// declared before body_, so the body is destroyed before the shape it points at.
Rigidbody::Rigidbody() {
  compound_ = std::make_unique<btCompoundShape>();
  btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, compound_.get(), btVector3(0, 0, 0));
  body_ = std::make_unique<btRigidBody>(info);
  body_->setUserPointer(&tag_);
  tag_.rigidbody = this;
  tag_.object = body_.get();
  body_->setDamping(DragToDamping(drag_), DragToDamping(angularDrag_));
}

Rigidbody::~Rigidbody() {
  // A body outside the world may still have colliders listed, so either condition calls for
  // removal.
  if (world_ && (inWorld_ || !colliders_.empty())) world_->RemoveBody(this);
}

void Rigidbody::OnEnable() {
  world_ = PhysicsWorld::Of(engine());
  if (!world_) {
    Log::Warning("Rigidbody on '" + gameObject()->name() + "' has no physics world to join", gameObject());
    return;
  }
  // body() reads the object's pose even before the body joins the world.
  const btTransform pose = ObjectToBody(transform().position(), transform().rotation());
  body_->setWorldTransform(pose);
  // Bullet interpolates from its own copy of the pose, which would otherwise keep the old place.
  body_->setInterpolationWorldTransform(pose);
  world_->AddBody(this);
}

void Rigidbody::OnDisable() {
  if (world_) world_->RemoveBody(this);
}

void Rigidbody::MarkDirty() {
  // Does nothing while disabled or without a world; OnEnable hands the body over later.
  if (world_ && isActiveAndEnabled()) world_->MarkBodyDirty(this);
}

void Rigidbody::RefreshColliders() { MarkDirty(); }

void Rigidbody::EnsureBuilt() const {
  if (dirty_ && world_) world_->Flush();
}

btRigidBody* Rigidbody::body() const {
  EnsureBuilt();
  return body_.get();
}

Collider* Rigidbody::ColliderForShape(int index) const {
  // A slot may be null after its collider left, so the search falls back to the first live child,
  // then to the first listed collider, and gives null only when there is neither.
  if (index >= 0 && index < static_cast<int>(compoundColliders_.size()) && compoundColliders_[index])
    return compoundColliders_[index];
  for (Collider* c : compoundColliders_)
    if (c) return c;
  return colliders_.empty() ? nullptr : colliders_.front();
}

// ---- settings ----

void Rigidbody::SetMass(float kg) {
  if (!std::isfinite(kg) || kg <= 0) {
    Log::Warning("Rigidbody mass must be a positive number", gameObject());
    // A bad value is replaced, not ignored: NaN, infinity, zero and negatives all end up as
    // MIN_MASS.
    kg = MIN_MASS;
  }
  mass_ = std::max(kg, MIN_MASS);
  ApplyMass();
  ApplyFactors();
}

void Rigidbody::ApplyMass() {
  // Read before setMassProps, which raises Bullet's static flag for zero mass; writing these flags
  // back keeps that change out, so the body counts as kinematic.
  int flags = body_->getCollisionFlags();
  if (isKinematic_) {
    // Zero mass means infinite inertia to Bullet, so contacts cannot push a kinematic body.
    body_->setMassProps(0, btVector3(0, 0, 0));
    body_->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
  } else {
    // Stays zero when there are no child shapes; Bullet then stores zero inverse inertia and
    // torques do not turn the body.
    btVector3 inertia(0, 0, 0);
    // The body's shape: its compound, or the one collider's shape when that is all it has.
    if (compound_->getNumChildShapes() > 0) body_->getCollisionShape()->calculateLocalInertia(mass_, inertia);
    body_->setMassProps(mass_, inertia);
    body_->setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
  }
  // Refreshes the world-space inverse inertia, which is derived from the local values just set.
  body_->updateInertiaTensor();
}

void Rigidbody::ApplyGravity() {
  int flags = body_->getFlags();
  if (useGravity_ && !isKinematic_) {
    body_->setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
    // Before a world is known, a default pull of 9.81 downwards is used.
    body_->setGravity(ToBt(world_ ? world_->gravity() : Vec3(0, -9.81f, 0)));
  } else {
    // Without this flag, Bullet would overwrite the zero gravity with the world's own when the
    // body is added.
    body_->setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
    body_->setGravity(btVector3(0, 0, 0));
  }
}

void Rigidbody::ApplyFactors() {
  body_->setLinearFactor(AxisFactors(constraints_, RigidbodyConstraints::FreezePositionX));
  body_->setAngularFactor(AxisFactors(constraints_, RigidbodyConstraints::FreezeRotationX));
}

void Rigidbody::SetDrag(float drag) {
  drag_ = std::isfinite(drag) ? std::max(drag, 0.0f) : 0.0f;
  // Bullet takes both dampings in one call, so the angular one is passed again unchanged. Drag 2
  // becomes 1 - e^-2, about 0.865.
  body_->setDamping(DragToDamping(drag_), DragToDamping(angularDrag_));
}

void Rigidbody::SetAngularDrag(float drag) {
  angularDrag_ = std::isfinite(drag) ? std::max(drag, 0.0f) : 0.0f;
  body_->setDamping(DragToDamping(drag_), DragToDamping(angularDrag_));
}

void Rigidbody::SetKinematic(bool kinematic) {
  // Repeating the current mode must not cost a rebuild or wipe the velocities.
  if (kinematic == isKinematic_) return;
  isKinematic_ = kinematic;
  if (kinematic) {
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
  }
  if (inWorld_ || dirty_) MarkDirty();  // re-added: Bullet keeps kinematic bodies apart
  else {
    // No rebuild is pending for this body, so the new mode is applied directly.
    ApplyMass();
    ApplyFactors();
  }
}

void Rigidbody::SetUseGravity(bool use) {
  useGravity_ = use;
  ApplyGravity();
}

void Rigidbody::SetConstraints(unsigned bits) {
  // Unknown bits are dropped: 3 is stored as 2, FreezePositionX.
  constraints_ = bits & RigidbodyConstraints::FreezeAll;
  ApplyFactors();
  // A sleeping body would not react to an axis that has just been released.
  WakeUp();
}

void Rigidbody::SetFreezeRotation(bool freeze) {
  SetConstraints(freeze ? (constraints_ | RigidbodyConstraints::FreezeRotation)
                        : (constraints_ & ~RigidbodyConstraints::FreezeRotation));
}

void Rigidbody::SetInterpolation(RigidbodyInterpolation mode) { interpolation_ = mode; }

void Rigidbody::SetCenterOfMass(Vec3 local) {
  if (!Finite(local)) return;
  // Kept in unscaled local units; the scaled copy used for poses is made in UpdateCenterOfMass.
  centerOfMass_ = local;
  autoCenterOfMass_ = false;
  MarkDirty();
}

void Rigidbody::ResetCenterOfMass() {
  autoCenterOfMass_ = true;
  MarkDirty();
}

// Averages the solid colliders' origins, weighted by volume. Volumes 1 and 3 at x = 0 and x = 4
// give 12 / 4 = 3; with an object scale of 2, centerOfMass_.x is 1.5. Without any solid volume the
// centre falls on the object's origin.
void Rigidbody::UpdateCenterOfMass(const std::vector<Collider*>& colliders, const btTransform& objectFrame,
                                   Vec3 objectScale) {
  // An axis scaled to almost nothing yields 0 instead of a huge or infinite coordinate.
  auto safeDiv = [](float a, float b) { return std::abs(b) > 1e-6f ? a / b : 0.0f; };
  if (!autoCenterOfMass_) {
    comScaled_ = centerOfMass_ * objectScale;
    return;
  }
  Vec3 sum(0);
  float weight = 0;
  for (Collider* c : colliders) {
    if (c->isTrigger()) continue;
    float w = c->Volume(glm::abs(c->transform().lossyScale()));
    // objectFrame carries no scale, so the offset is in object axes but world-sized units, as
    // comScaled_ needs.
    sum += w * ToVec3(objectFrame.invXform(c->WorldPose().getOrigin()));
    weight += w;
  }
  comScaled_ = weight > 0 ? sum / weight : Vec3(0);
  centerOfMass_ = Vec3(safeDiv(comScaled_.x, objectScale.x), safeDiv(comScaled_.y, objectScale.y),
                       safeDiv(comScaled_.z, objectScale.z));
}

// ---- pose and velocity ----

btTransform Rigidbody::ObjectToBody(const Vec3& pos, const Quat& rot) const {
  // With comScaled_ (0, 1, 0) and no rotation, an object at y = 5 has its body at y = 6;
  // BodyToObject takes the 1 off again.
  return ToBt(pos + rot * comScaled_, rot);
}

void Rigidbody::BodyToObject(const btTransform& body, Vec3& pos, Quat& rot) const {
  // The rotation comes first because the offset is turned by it.
  rot = ToQuat(body.getRotation());
  pos = ToVec3(body.getOrigin()) - rot * comScaled_;
}

Vec3 Rigidbody::worldCenterOfMass() const {
  EnsureBuilt();
  return ToVec3(body_->getCenterOfMassPosition());
}

Vec3 Rigidbody::position() const {
  Vec3 p;
  Quat q;
  BodyToObject(body_->getWorldTransform(), p, q);
  return p;
}

Quat Rigidbody::rotation() const { return ToQuat(body_->getWorldTransform().getRotation()); }

Vec3 Rigidbody::velocity() const { return ToVec3(body_->getLinearVelocity()); }

void Rigidbody::SetVelocity(Vec3 v) {
  if (!Finite(v) || isKinematic_) return;
  body_->setLinearVelocity(ToBt(v));
  // Setting zero leaves a sleeping body asleep.
  if (v != Vec3(0)) body_->activate(true);
}

Vec3 Rigidbody::angularVelocity() const { return ToVec3(body_->getAngularVelocity()); }

void Rigidbody::SetAngularVelocity(Vec3 w) {
  if (!Finite(w) || isKinematic_) return;
  body_->setAngularVelocity(ToBt(w));
  if (w != Vec3(0)) body_->activate(true);
}

Vec3 Rigidbody::GetPointVelocity(Vec3 worldPoint) const {
  EnsureBuilt();
  // Bullet wants the offset from the centre of mass in world axes and returns v + w × offset.
  // Spinning at 1 about y, a point 1 along x moves at -1 along z.
  return ToVec3(body_->getVelocityInLocalPoint(ToBt(worldPoint) - body_->getCenterOfMassPosition()));
}

// ---- forces ----

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  // Two modes multiply by mass_, and Bullet divides by the mass it holds, so the two must agree
  // before going on.
  EnsureBuilt();
  if (!Finite(force) || isKinematic_ || force == Vec3(0)) return;
  body_->activate(true);
  // Forces add up until the step; impulses change velocity at once. For mass 2, a VelocityChange
  // of 3 becomes an impulse of 6, which adds 3 to the velocity.
  switch (mode) {
    case ForceMode::Force: body_->applyCentralForce(ToBt(force)); break;
    case ForceMode::Acceleration: body_->applyCentralForce(ToBt(force * mass_)); break;
    case ForceMode::Impulse: body_->applyCentralImpulse(ToBt(force)); break;
    case ForceMode::VelocityChange: body_->applyCentralImpulse(ToBt(force * mass_)); break;
  }
}

void Rigidbody::AddRelativeForce(Vec3 localForce, ForceMode mode) { AddForce(rotation() * localForce, mode); }

void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
  EnsureBuilt();
  if (!Finite(force) || !Finite(worldPoint) || isKinematic_ || force == Vec3(0)) return;
  body_->activate(true);
  // The lever arm from the centre of mass is what turns part of the push into spin.
  const btVector3 rel = ToBt(worldPoint) - body_->getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force: body_->applyForce(ToBt(force), rel); break;
    case ForceMode::Acceleration: body_->applyForce(ToBt(force * mass_), rel); break;
    case ForceMode::Impulse: body_->applyImpulse(ToBt(force), rel); break;
    case ForceMode::VelocityChange: body_->applyImpulse(ToBt(force * mass_), rel); break;
  }
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
  EnsureBuilt();
  if (!Finite(torque) || isKinematic_ || torque == Vec3(0)) return;
  body_->activate(true);
  btVector3 t = ToBt(torque);
  if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
    // Angular acceleration to torque through the inertia tensor, in body axes; a
    // locked axis (zero inverse inertia) takes none.
    const btMatrix3x3 basis = body_->getWorldTransform().getBasis();
    btVector3 local = t * basis;  // world -> body axes
    const btVector3 inv = body_->getInvInertiaDiagLocal();
    // Dividing by inverse inertia multiplies by inertia: 3 with an inverse of 0.5 needs a torque
    // of 6.
    for (int i = 0; i < 3; ++i) local[i] = inv[i] > 0 ? local[i] / inv[i] : 0;
    t = basis * local;
  }
  if (mode == ForceMode::Force || mode == ForceMode::Acceleration) body_->applyTorque(t);
  else body_->applyTorqueImpulse(t);
}

void Rigidbody::AddRelativeTorque(Vec3 localTorque, ForceMode mode) { AddTorque(rotation() * localTorque, mode); }

void Rigidbody::MovePosition(Vec3 position) {
  if (!Finite(position)) return;
  // Position and rotation share one pending target. The first call fills the other half with the
  // current pose, so a lone MovePosition keeps the rotation, while an earlier MoveRotation is
  // preserved.
  if (!hasMoveTarget_) moveRot_ = rotation();
  movePos_ = position;
  hasMoveTarget_ = true;
}

void Rigidbody::MoveRotation(Quat rot) {
  if (!std::isfinite(rot.x) || !std::isfinite(rot.y) || !std::isfinite(rot.z) || !std::isfinite(rot.w)) return;
  if (!hasMoveTarget_) movePos_ = position();
  moveRot_ = glm::normalize(rot);
  hasMoveTarget_ = true;
}

// ---- sleep ----

void Rigidbody::Sleep() {
  if (isKinematic_) return;
  // Cleared so that the body does not resume its old motion when woken.
  body_->setLinearVelocity(btVector3(0, 0, 0));
  body_->setAngularVelocity(btVector3(0, 0, 0));
  body_->setActivationState(ISLAND_SLEEPING);
}

// The true forces activation even for kinematic bodies, which Bullet otherwise skips.
void Rigidbody::WakeUp() { body_->activate(true); }

bool Rigidbody::IsSleeping() const { return body_->getActivationState() == ISLAND_SLEEPING; }

}  // namespace engine
