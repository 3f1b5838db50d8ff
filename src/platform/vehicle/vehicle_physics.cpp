/*
 * Connects a car object's Rigidbody and its public fields to a VehicleModel that does the
 * simulating. Start builds the model from the tuning. Each FixedUpdate then copies the layer mask,
 * aid switches and inputs into it and steps it, and LateUpdate places the visible wheels from the
 * wheel states the model reports. The model works on raw pointers to the Bullet body and the ray
 * caster, so the body reference is checked before each step and both helpers are dropped once it
 * is gone.
 */
#include "platform/vehicle/vehicle_physics.h"

#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "platform/core/component_registration.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/physics_wheel_ray_caster.h"
#include "platform/vehicle/vehicle_tuning_loader.h"

namespace engine {
namespace {

constexpr float RAD2DEG_F = 57.2957795f;

btVector3 TuningInertia(const VehicleTuning& t) {
  return btVector3(t.body.inertiaKgM2.x, t.body.inertiaKgM2.y, t.body.inertiaKgM2.z);
}

// The tolerance is relative, 0.1 % of b's length: for the default inertia (2000, 2200, 520), about
// 3 kg m². An exact comparison could fail on rounding alone, because Bullet stores the inverse
// inertia and getLocalInertia inverts it again.
bool Near(const btVector3& a, const btVector3& b) { return (a - b).length() <= 1e-3f * b.length(); }

}  // namespace

// Defined here, where PhysicsWheelRayCaster is a complete type; the header only forward-declares
// it, and unique_ptr needs the full type to delete it.
VehiclePhysics::VehiclePhysics() = default;
VehiclePhysics::~VehiclePhysics() = default;

float VehiclePhysics::speed() const { return model_ && body_ ? model_->ForwardSpeedMps() : 0.0f; }
int VehiclePhysics::gear() const { return model_ ? model_->Gear() : 0; }
float VehiclePhysics::engineRpm() const { return model_ ? model_->EngineRpm() : tuning_.engine.idleRpm; }
float VehiclePhysics::maxSteerAngle() const { return model_ ? model_->CurrentMaxSteerDeg() : tuning_.steering.lockDeg; }

void VehiclePhysics::ResetVehicle() {
  if (!model_ || !body_) return;
  model_->Reset();
  // Show the new pose at once; the body is where the object now is, so the physics
  // world sees no teleport to undo.
  Rigidbody* rb = body_.Get();
  transform().SetPositionAndRotation(rb->position(), rb->rotation());
}

void VehiclePhysics::SetTuning(const VehicleTuning& tuning) {
  // Before Start this only stores the values, and the flag keeps Build from loading the file over
  // them. Afterwards a new model is built, so gear, revs and wheel spin start afresh.
  tuning_ = tuning;
  tuningSet_ = true;
  if (model_) Build();
}

void VehiclePhysics::Start() {
  if (!model_) Build();
}

bool VehiclePhysics::Build() {
  Rigidbody* rb = GetComponent<Rigidbody>();
  if (!rb) {
    Log::Error("VehiclePhysics on '" + name() + "' needs a Rigidbody on the same object", gameObject());
    return false;
  }
  if (!tuningSet_) {
    VehicleTuningLoader::LoadFile(engine().AssetPath("vehicles/" + tuningName + ".json"), tuning_);
    tuningSet_ = true;
  }
  PhysicsWorld* world = PhysicsWorld::Of(engine());
  if (!world) Log::Warning("VehiclePhysics on '" + name() + "': no physics world, the wheels find no road", gameObject());
  body_ = rb;
  rb->SetMass(tuning_.body.massKg);
  const Vec3f& com = tuning_.body.centreOfMassM;
  rb->SetCenterOfMass(Vec3(com.x, com.y, com.z));
  // The tyres and the air are the car's only drag.
  rb->SetDrag(0);
  rb->SetAngularDrag(0);
  caster_ = std::make_unique<PhysicsWheelRayCaster>(world, rb, wheelLayerMask);
  model_ = std::make_unique<VehicleModel>(tuning_, rb->body(), caster_.get());
  if (trafficMode) model_->UseTrafficMode();
  model_->SetSteeringHook([this](int, float angle, float max) { steeringUpdated.Raise(angle, max); });
  KeepBodyProperties();
  return true;
}

// The body's inertia comes from the tuning, not from its collider boxes; the physics world
// recomputes it whenever it rebuilds the body, so it is put back before every step.
void VehiclePhysics::KeepBodyProperties() {
  btRigidBody* b = body_->body();
  const btVector3 inertia = TuningInertia(tuning_);
  // A body with zero inverse mass is static or kinematic to Bullet, and giving it a mass here
  // would undo that.
  if (b->getInvMass() > 0 && !Near(b->getLocalInertia(), inertia)) {
    b->setMassProps(tuning_.body.massKg, inertia);
    // setMassProps changes only the local inertia; the world-space tensor has to be refreshed
    // separately.
    b->updateInertiaTensor();
  }
}

void VehiclePhysics::FixedUpdate() {
  if (!model_) return;
  if (!body_) {
    Log::Warning("VehiclePhysics on '" + name() + "' lost its Rigidbody; the car stops simulating", gameObject());
    // With model_ null the next step returns at the top, so the warning appears once, and the
    // getters fall back to neutral and idle revs.
    model_.reset();
    caster_.reset();
    return;
  }
  if (body_->isKinematic()) return;
  KeepBodyProperties();
  // The mode is read back from the model, so flipping trafficMode takes effect at the next step.
  // With default tuning, 2 sub-steps and a ray interval of 2 count as traffic; switching it off
  // restores 6 and 1.
  const bool traffic = model_->SubSteps() == tuning_.simulation.trafficSubSteps &&
                       model_->RayInterval() == tuning_.simulation.trafficRayInterval;
  if (trafficMode && !traffic) model_->UseTrafficMode();
  if (!trafficMode && traffic) {
    model_->SetSubSteps(tuning_.simulation.subSteps);
    model_->SetRayInterval(1);
  }
  caster_->SetLayerMask(wheelLayerMask);
  model_->aids() = DriverAidSwitches{abs, tractionControl, stabilityControl};
  model_->SetInput({steerInput, throttleInput, brakeInput, handbrakeInput});
  model_->Step(engine().time().fixedDeltaTime());
}

void VehiclePhysics::LateUpdate() {
  if (model_) PoseWheelModels();
}

// Placed in the car's own frame from the suspension, so they follow the car's shown
// (possibly interpolated) pose instead of the last physics pose.
void VehiclePhysics::PoseWheelModels() {
  const Vec3f& com = tuning_.body.centreOfMassM;
  for (int i = 0; i < VehicleModel::WHEELS; ++i) {
    GameObject* wheel = wheelModels[i].Get();
    if (!wheel) continue;
    const AxleTuning& axle = i < 2 ? tuning_.front : tuning_.rear;
    const WheelState& w = model_->wheel(i);
    const float x = (i % 2 == 0 ? -axle.halfTrackM : axle.halfTrackM) + com.x;
    // Axle positions are relative to the centre of mass, so it is added to reach the object's
    // frame. By default a suspension length of 0.16 gives 0.57 - 0.10 - 0.16 = 0.31 m, exactly the
    // wheel radius above the ground.
    const Vec3 local(x, com.y + axle.mountYM - w.suspensionLengthM, com.z + axle.zM);
    // Roll is applied first and steering second, so the axle turns with the steering; swapped, the
    // steering would tumble with the rolling wheel.
    const Quat turn = AngleAxis(w.steerDeg, {0, 1, 0}) * AngleAxis(w.rotationRad * RAD2DEG_F, {1, 0, 0});
    wheel->transform().SetPositionAndRotation(transform().TransformPoint(local), transform().rotation() * turn);
  }
}

void VehiclePhysics::Register(ComponentRegistry& registry) {
  registry.Register<VehiclePhysics>("VehiclePhysics")
      .Field("tuningName", &VehiclePhysics::tuningName)
      .Field("abs", &VehiclePhysics::abs)
      .Field("tractionControl", &VehiclePhysics::tractionControl)
      .Field("stabilityControl", &VehiclePhysics::stabilityControl)
      .Field("trafficMode", &VehiclePhysics::trafficMode)
      .Field("wheelLayerMask", &VehiclePhysics::wheelLayerMask)
      .Custom("wheelModels", [](VehiclePhysics& v, const nlohmann::json& j, FieldContext& ctx, std::string& err) {
        if (!j.is_array() || j.size() != VehicleModel::WHEELS) return err = "expected 4 object references", false;
        for (int i = 0; i < VehicleModel::WHEELS; ++i)
          if (!FieldTraits<Ref<GameObject>>::Read(j[i], v.wheelModels[i], ctx, err)) return false;
        return true;
      });
}

}  // namespace engine
