#pragma once
// The car's physics without any scene around it: a Bullet rigid body for the chassis and
// four raycast wheels of our own with suspension, slip-based tyres, wheel spin, drivetrain,
// brakes and driver aids.
//
// Call Step once per fixed step before the physics world steps. Inside it the wheels cast
// their rays once, and the tyres, the wheel spin and the chassis' velocities are advanced in
// sub-steps against the contact planes found; the body's new velocities are handed back to
// Bullet, which integrates the pose and resolves collisions of the body.
#include <array>
#include <functional>

#include <LinearMath/btMatrix3x3.h>
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "platform/vehicle/aerodynamics.h"
#include "platform/vehicle/brake_system.h"
#include "platform/vehicle/driver_aids.h"
#include "platform/vehicle/drivetrain.h"
#include "platform/vehicle/steering.h"
#include "platform/vehicle/suspension.h"
#include "platform/vehicle/tyre_model.h"
#include "platform/vehicle/vehicle_input.h"
#include "platform/vehicle/vehicle_tuning.h"
#include "platform/vehicle/wheel_ray_caster.h"
#include "platform/vehicle/wheel_spin.h"
#include "platform/vehicle/wheel_state.h"

class btRigidBody;

namespace engine {

class VehicleModel {
 public:
  static constexpr int WHEELS = 4;
  enum Wheel { FRONT_LEFT = 0, FRONT_RIGHT = 1, REAR_LEFT = 2, REAR_RIGHT = 3 };
  // Called for each steered wheel right after its angle is worked out, every step.
  using SteeringHook = std::function<void(int wheel, float angleDeg, float maxAngleDeg)>;

  // `body` and `caster` stay owned by the caller and must outlive the model.
  VehicleModel(const VehicleTuning& tuning, btRigidBody* body, WheelRayCaster* caster);

  void SetInput(const VehicleInput& input) { input_ = VehicleInput::Sanitized(input); }
  const VehicleInput& input() const { return input_; }
  void Step(float dt);
  // Upright, at rest, where it stands: heading kept, put back on its wheels on the ground
  // below it, engine idling in neutral.
  void Reset();

  void SetSubSteps(int n);
  int SubSteps() const { return subSteps_; }
  // Wheel rays every `steps` fixed steps (1 = every step).
  void SetRayInterval(int steps);
  int RayInterval() const { return rayInterval_; }
  // The cheaper set-up for traffic cars: fewer sub-steps, fewer rays.
  void UseTrafficMode();
  void SetSteeringHook(SteeringHook hook) { steeringHook_ = std::move(hook); }
  void SetRayCaster(WheelRayCaster* caster) { caster_ = caster; }
  DriverAidSwitches& aids() { return aids_.switches; }
  const DriverAidSwitches& aids() const { return aids_.switches; }

  // Read-outs; always finite.
  float ForwardSpeedMps() const;
  float EngineRpm() const;
  int Gear() const { return drivetrain_.Gear(); }
  float CurrentMaxSteerDeg() const;
  // Angle between the car's heading and its direction of travel, degrees (positive when
  // the car moves to the right of where it points).
  float BodySlipAngleDeg() const;
  float YawRateRadPerS() const;
  const WheelState& wheel(int i) const { return wheels_[i].out; }
  int GroundedWheels() const;

  btRigidBody* body() const { return body_; }
  const VehicleTuning& tuning() const { return tuning_; }
  const Drivetrain& drivetrain() const { return drivetrain_; }
  const DriverAids& driverAids() const { return aids_; }
  // Height of the centre of mass above the ground when the car hangs on its unloaded springs.
  float DroopHeightM() const;

 private:
  struct WheelSim {
    btVector3 mount{0, 0, 0};  // local, relative to the centre of mass
    float radius = 0.3f;
    float inertia = 1;
    bool front = true, left = true, steered = false, driven = false, handbrake = false;
    const Suspension* suspension = nullptr;
    const TyreModel* tyre = nullptr;
    // Road under the wheel from this step's ray.
    bool hit = false;
    btVector3 hitPoint{0, 0, 0}, hitNormal{0, 1, 0};
    float grip = 1;
    // State carried from step to step.
    float spin = 0;
    float rotation = 0;
    TyreSlipState slip;
    float steerRad = 0;
    btVector3 headingLocal{0, 0, 1};
    // Per sub-step scratch.
    btVector3 arm{0, 0, 0};  // mount relative to the centre of mass, world axes
    bool grounded = false;
    float length = 0, lengthRate = 0, load = 0;
    btVector3 centre{0, 0, 0}, contactArm{0, 0, 0}, forward{0, 0, 1}, side{1, 0, 0};
    float vLong = 0;
    TyreForce force;
    SpinningWheel spinning;
    WheelState out;
  };

  struct BodyState {
    btVector3 position{0, 0, 0};
    btQuaternion rotation = btQuaternion::getIdentity();
    btMatrix3x3 basis = btMatrix3x3::getIdentity();
    btVector3 velocity{0, 0, 0};
    btVector3 angularVelocity{0, 0, 0};
    btMatrix3x3 invInertiaWorld = btMatrix3x3::getIdentity();
    float invMass = 1;
    btVector3 gravity{0, -9.81f, 0};
  };

  struct PedalDemand {
    float engineThrottle = 0;
    float brake = 0;
    float gearDemand = 0;
  };

  void BuildWheels();
  bool ReadBody(BodyState& s);
  void CastWheelRays(const BodyState& s);
  void UpdateSteering(const BodyState& s, float dt);
  PedalDemand ResolvePedals(float forwardSpeed) const;
  void UpdateOncePerStep(float dt, const BodyState& s, const PedalDemand& pedals);
  void SubStep(float h, BodyState& s, const PedalDemand& pedals);
  void EvaluateSuspension(const BodyState& s);
  void EvaluateTyres(float h, const BodyState& s);
  void PrepareSpin(WheelSim& w, const PedalDemand& pedals) const;
  void IntegrateWheelSpin(float h, const PedalDemand& pedals);
  void IntegrateBody(float h, BodyState& s) const;
  void WriteBody(const BodyState& s, float dt);
  void UpdateReadouts(float dt);
  void RecoverFromBadState();
  void ClearWheelState();

  VehicleTuning tuning_;
  btRigidBody* body_;
  WheelRayCaster* caster_;
  std::array<Suspension, 2> suspensions_;  // front, rear
  std::array<TyreModel, 2> tyres_;
  std::array<WheelSim, WHEELS> wheels_;
  Drivetrain drivetrain_;
  BrakeSystem brakes_;
  Steering steering_;
  Aerodynamics aero_;
  DriverAids aids_;
  VehicleInput input_;
  SteeringHook steeringHook_;
  int subSteps_ = 6;
  int rayInterval_ = 1;
  int stepsSinceCast_ = 1;
  float wheelbase_ = 2.55f;
  float maxSteerDeg_ = 34;
  // The front wheels' angle, degrees: it follows the input at the steering's rate.
  float steerDeg_ = 0;
  btTransform lastGoodTransform_ = btTransform::getIdentity();
};

}  // namespace engine
