#include "platform/vehicle/vehicle_body.h"

#include <btBulletDynamicsCommon.h>

namespace engine {

VehicleBody::VehicleBody(const VehicleTuning& tuning, const btTransform& centreOfMass) {
  const BodyTuning& b = tuning.body;
  box_ = std::make_unique<btBoxShape>(btVector3(b.halfExtentsM.x, b.halfExtentsM.y, b.halfExtentsM.z));
  shape_ = std::make_unique<btCompoundShape>();
  btTransform local = btTransform::getIdentity();
  local.setOrigin(btVector3(b.boxCentreM.x, b.boxCentreM.y, b.boxCentreM.z));
  shape_->addChildShape(local, box_.get());
  motion_ = std::make_unique<btDefaultMotionState>(centreOfMass);
  const btVector3 inertia(b.inertiaKgM2.x, b.inertiaKgM2.y, b.inertiaKgM2.z);
  btRigidBody::btRigidBodyConstructionInfo info(b.massKg, motion_.get(), shape_.get(), inertia);
  // Body-to-world friction only matters when the car lies on its side or roof or hits a wall.
  info.m_friction = 0.6f;
  info.m_restitution = 0.1f;
  body_ = std::make_unique<btRigidBody>(info);
}

VehicleBody::~VehicleBody() = default;

}  // namespace engine
