/*
 * Folds a body's position, rotation and velocities into one running FNV-1a hash, so the order of
 * the calls matters.
 */
#include "platform/vehicle/trajectory_hash.h"

#include <cstring>

#include <btBulletDynamicsCommon.h>

namespace engine {

void TrajectoryHash::AddFloat(float v) {
  std::uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  // Shifting takes the low byte first whatever the machine's byte order. As raw bits are hashed,
  // 0.0 and -0.0 differ.
  for (int i = 0; i < 4; ++i) {
    hash_ ^= (bits >> (8 * i)) & 0xffu;
    hash_ *= 1099511628211ull;
  }
}

void TrajectoryHash::Add(const btRigidBody& body) {
  const btTransform& t = body.getWorldTransform();
  const btQuaternion q = t.getRotation();
  for (int i = 0; i < 3; ++i) AddFloat(t.getOrigin()[i]);
  AddFloat(q.x()), AddFloat(q.y()), AddFloat(q.z()), AddFloat(q.w());
  for (int i = 0; i < 3; ++i) AddFloat(body.getLinearVelocity()[i]);
  for (int i = 0; i < 3; ++i) AddFloat(body.getAngularVelocity()[i]);
}

}  // namespace engine
