/*
 * Builds a Bullet world with one car and one road plane and advances them together. The road
 * exists twice, as caster_ for the wheel rays and as a static body for collisions, and both take
 * the same normal so that they agree. Step runs the model on the input before the world integrates
 * the body, and PlaceCar resets the pose and velocities but not the clock.
 */
#include "platform/vehicle/proving_ground.h"

#include <cmath>

#include <btBulletDynamicsCommon.h>

namespace engine {
namespace {
constexpr float DEG2RAD_F = 0.0174532925f;
// Start height above the drooped tyres, so the car drops onto its springs.
constexpr float DROP_M = 0.01f;
}  // namespace

ProvingGround::ProvingGround(const VehicleTuning& tuning, float grade)
    : config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get())),
      caster_(grade == 0.0f ? FlatGroundRayCaster(0.0f) : FlatGroundRayCaster::Slope(grade)) {
  world_->setGravity(btVector3(0, -9.81f, 0));
  groundShape_ = std::make_unique<btStaticPlaneShape>(caster_.normal(), 0.0f);
  btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, groundShape_.get());
  info.m_friction = 0.8f;
  groundBody_ = std::make_unique<btRigidBody>(info);
  world_->addRigidBody(groundBody_.get());

  body_ = std::make_unique<VehicleBody>(tuning, btTransform::getIdentity());
  world_->addRigidBody(body_->rigidBody());
  body_->rigidBody()->setGravity(world_->getGravity());
  model_ = std::make_unique<VehicleModel>(tuning, body_->rigidBody(), &caster_);
  PlaceCar(0, 0, 0);
}

// Members are destroyed in reverse order, so both bodies would be gone before world_. They are
// taken out first, or the world's destructor would reach into freed objects.
ProvingGround::~ProvingGround() {
  world_->removeRigidBody(body_->rigidBody());
  if (hasGround_) world_->removeRigidBody(groundBody_.get());
}

void ProvingGround::PlaceCar(float x, float z, float headingDeg) {
  const btVector3 n = caster_.normal();
  // Point of the road below (x, z): n . (p - point) = 0 solved for y.
  const btVector3& p0 = caster_.point();
  // On a 0.15 grade through the origin, z = 10 gives y = 1.5.
  const float y = p0.y() - (n.x() * (x - p0.x()) + n.z() * (z - p0.z())) / n.y();
  const float yaw = headingDeg * DEG2RAD_F;
  btVector3 heading(std::sin(yaw), 0, std::cos(yaw));
  btVector3 forward = (heading - n * n.dot(heading)).normalized();
  const btVector3 right = n.cross(forward);
  // btMatrix3x3 takes its values row by row, so right, normal and forward end up as the columns.
  btMatrix3x3 basis(right.x(), n.x(), forward.x(), right.y(), n.y(), forward.y(), right.z(), n.z(), forward.z());
  const btVector3 origin = btVector3(x, y, z) + n * (model_->DroopHeightM() + DROP_M);
  btRigidBody* b = body_->rigidBody();
  b->setWorldTransform(btTransform(basis, origin));
  b->setInterpolationWorldTransform(b->getWorldTransform());
  b->getMotionState()->setWorldTransform(b->getWorldTransform());
  b->setLinearVelocity(btVector3(0, 0, 0));
  b->setAngularVelocity(btVector3(0, 0, 0));
  b->updateInertiaTensor();
}

void ProvingGround::Step(const VehicleInput& input) {
  model_->SetInput(input);
  model_->Step(FIXED_STEP_S);
  // With zero substeps Bullet advances by exactly the time passed, with no leftover time carried
  // over or interpolated.
  world_->stepSimulation(FIXED_STEP_S, 0);
  time_ += FIXED_STEP_S;
}

void ProvingGround::Idle(float seconds, float handbrake) {
  VehicleInput in;
  in.handbrake = handbrake;
  // A part step counts as a whole one: 0.05 s runs three steps.
  for (float t = 0; t < seconds; t += FIXED_STEP_S) Step(in);
}

void ProvingGround::RemoveGround() {
  // hasGround_ keeps a second call, or the destructor, from removing the body again.
  if (hasGround_) world_->removeRigidBody(groundBody_.get());
  hasGround_ = false;
  model_->SetRayCaster(nullptr);
}

}  // namespace engine
