#pragma once
// The chassis as a Bullet rigid body built from the tuning: a box placed around the centre
// of mass, the car's mass and its moments of inertia. The physics module's Rigidbody can
// take the same values; this one serves the headless test track, tests and benchmarks.
#include <memory>

#include <LinearMath/btTransform.h>

#include "platform/vehicle/vehicle_tuning.h"

class btRigidBody;
class btCompoundShape;
class btBoxShape;
class btDefaultMotionState;

namespace engine {

class VehicleBody {
 public:
  // `centreOfMass` is where the body's origin (its centre of mass) starts.
  VehicleBody(const VehicleTuning& tuning, const btTransform& centreOfMass);
  ~VehicleBody();
  VehicleBody(const VehicleBody&) = delete;
  VehicleBody& operator=(const VehicleBody&) = delete;

  btRigidBody* rigidBody() const { return body_.get(); }

 private:
  std::unique_ptr<btBoxShape> box_;
  std::unique_ptr<btCompoundShape> shape_;
  std::unique_ptr<btDefaultMotionState> motion_;
  std::unique_ptr<btRigidBody> body_;
};

}  // namespace engine
