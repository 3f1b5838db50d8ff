#pragma once
// The car's physics controller: the component a car object carries next to its Rigidbody.
// Whoever drives the car (the touch input, a script, the traffic AI) writes the four
// inputs every physics step; the controller steps the car's VehicleModel in FixedUpdate,
// before the physics world steps.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/physics/raycast_hit.h"
#include "platform/vehicle/vehicle_model.h"
#include "platform/vehicle/vehicle_tuning.h"

namespace engine {

class ComponentRegistry;
class GameObject;
class PhysicsWheelRayCaster;
class Rigidbody;

class VehiclePhysics : public Component {
 public:
  VehiclePhysics();
  ~VehiclePhysics() override;

  // Tuning file under assets/vehicles/, without ".json". Read when the car is set up.
  std::string tuningName = "compact";

  // Inputs, held until written again. Bad numbers are treated as 0.
  float steerInput = 0;      // -1..1, positive turns right
  float throttleInput = 0;   // -1..1, negative drives backwards
  float brakeInput = 0;      // 0..1
  float handbrakeInput = 0;  // 0..1

  // Driver aids; they change how the car behaves from the next physics step.
  bool abs = true;
  bool tractionControl = true;
  bool stabilityControl = true;

  // Traffic cars use the cheaper model (fewer sub-steps and rays).
  bool trafficMode = false;
  // Layers the wheels stand on.
  std::uint32_t wheelLayerMask = ALL_LAYERS;
  // Wheel models, children of the car, moved to their wheels every frame (optional):
  // front left, front right, rear left, rear right.
  std::array<Ref<GameObject>, VehicleModel::WHEELS> wheelModels;

  // Raised for each steered wheel right after its angle has been worked out, every
  // physics step: the wheel's angle and the current maximum angle, both in degrees.
  Event<float, float> steeringUpdated;

  // Signed speed along the car's forward axis, m/s (negative rolling backwards).
  float speed() const;
  // Gear in force: negative in reverse, 0 in neutral.
  int gear() const;
  float engineRpm() const;
  float idleRpm() const { return tuning_.engine.idleRpm; }
  // Revs at which the gearbox shifts up under full throttle.
  float gearUpRpm() const { return tuning_.gearbox.upshiftRpmFullThrottle; }
  float maxSteerAngle() const;

  // The controller's own reset: upright, at rest, on the ground where the car stands.
  void ResetVehicle();
  // Replaces the tuning (and the model, when the car is already set up).
  void SetTuning(const VehicleTuning& tuning);
  const VehicleTuning& tuning() const { return tuning_; }
  // Null until the car has been set up (before Start, or without a Rigidbody).
  VehicleModel* model() const { return model_.get(); }

  void Start() override;
  void FixedUpdate() override;
  void LateUpdate() override;

  static void Register(ComponentRegistry& registry);

 private:
  bool Build();
  void KeepBodyProperties();
  void PoseWheelModels();

  VehicleTuning tuning_;
  bool tuningSet_ = false;
  Ref<Rigidbody> body_;
  std::unique_ptr<PhysicsWheelRayCaster> caster_;
  std::unique_ptr<VehicleModel> model_;
};

}  // namespace engine
