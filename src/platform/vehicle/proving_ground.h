#pragma once
// A headless test track: a Bullet world with an endless flat (or sloped) road and one car
// on it, stepped at the engine's fixed step. The driving harness, the tests and the
// benchmarks drive the car here with scripted inputs.
#include <memory>

#include "platform/vehicle/flat_ground_ray_caster.h"
#include "platform/vehicle/vehicle_body.h"
#include "platform/vehicle/vehicle_model.h"
#include "platform/vehicle/vehicle_tuning.h"

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
class btCollisionShape;
class btRigidBody;

namespace engine {

class ProvingGround {
 public:
  static constexpr float FIXED_STEP_S = 0.02f;

  // `grade` tilts the road so it rises along +Z (0.15 for 15 %).
  explicit ProvingGround(const VehicleTuning& tuning, float grade = 0.0f);
  ~ProvingGround();
  ProvingGround(const ProvingGround&) = delete;
  ProvingGround& operator=(const ProvingGround&) = delete;

  // Puts the car at rest on its wheels at `x, z` of the road, heading `headingDeg`
  // (0 along +Z, 90 along +X), the body lined up with the road's surface.
  void PlaceCar(float x, float z, float headingDeg);
  // One fixed step: the car's model, then the world.
  void Step(const VehicleInput& input);
  // Steps with neutral inputs (and the given handbrake) for `seconds`.
  void Idle(float seconds, float handbrake = 0.0f);

  VehicleModel& car() { return *model_; }
  btRigidBody& body() { return *body_->rigidBody(); }
  btDiscreteDynamicsWorld& world() { return *world_; }
  FlatGroundRayCaster& ground() { return caster_; }
  float time() const { return time_; }
  // Removes the road under the car (the world keeps no ground either): a car falling
  // through the world.
  void RemoveGround();

 private:
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::unique_ptr<btCollisionShape> groundShape_;
  std::unique_ptr<btRigidBody> groundBody_;
  FlatGroundRayCaster caster_;
  std::unique_ptr<VehicleBody> body_;
  std::unique_ptr<VehicleModel> model_;
  bool hasGround_ = true;
  float time_ = 0;
};

}  // namespace engine
