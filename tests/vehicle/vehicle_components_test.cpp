// The vehicle components in a headless engine with a physics world.
#include <cmath>
#include <limits>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/vehicle_audio.h"
#include "platform/vehicle/vehicle_damage.h"
#include "platform/vehicle/vehicle_physics.h"
#include "support/test_engine.h"

namespace engine {
namespace {

// Frame counts convert at 50 to the second, so Step(300) is 6 s and Step(50) is 1 s.
constexpr double STEP = 0.02;  // one fixed step per frame

// The engine owns the physics system through the unique_ptr handed to AddSystem; `physics` only
// borrows it. It is added in the constructor, so the world exists before a test body creates its
// first collider.
class VehicleComponents : public ::testing::Test {
 protected:
  VehicleComponents() { physics = t->AddSystem(std::make_unique<PhysicsWorld>(t.engine())); }

  // A flat floor with its top at y = 0, and optionally a wall across the road at `wallZ`.
  void Ground(float wallZ = 0) {
    GameObject* g = t.Create("Ground");
    g->transform().SetPosition({0, -0.5f, 0});
    g->AddComponent<BoxCollider>()->SetSize({400, 1, 400});
    // Zero doubles as "no wall", so a wall can't stand at the origin. A wall at 30 is 1 m thick
    // and shows its near face at z = 29.5.
    if (wallZ == 0) return;
    GameObject* w = t.Create("Wall");
    w->transform().SetPosition({0, 1, wallZ});
    w->AddComponent<BoxCollider>()->SetSize({20, 2, 1});
  }

  // A car object as a template would give it: body box, Rigidbody, the vehicle components.
  VehiclePhysics* Car(Vec3 position = {0, 0.05f, 0}) {
    GameObject* car = t.Create("Car");
    car->transform().SetPosition(position);
    auto* box = car->AddComponent<BoxCollider>();
    box->SetSize({1.7f, 0.8f, 4.1f});
    // The box spans y 0.4 to 1.2 and z -2.2 to 1.9, which leaves 0.4 m below it for the wheels to
    // carry the car.
    box->SetCenter({0, 0.8f, -0.15f});
    car->AddComponent<Rigidbody>();
    auto* vp = car->AddComponent<VehiclePhysics>();
    car->AddComponent<VehicleDamage>();
    car->AddComponent<VehicleAudio>();
    return vp;
  }

  void Step(int frames = 1) { t.Step(frames, STEP); }
  // The inputs are not reset on return, so a later Step() keeps driving with them. Rounding
  // matters for short times: 0.02f / 0.02 comes out just under 1, and a plain cast would run no
  // frame at all.
  void Drive(VehiclePhysics* car, float steer, float throttle, float seconds, float brake = 0, float handbrake = 0) {
    car->steerInput = steer;
    car->throttleInput = throttle;
    car->brakeInput = brake;
    car->handbrakeInput = handbrake;
    Step(static_cast<int>(std::lround(seconds / STEP)));
  }

  testing::TestEngine t;
  PhysicsWorld* physics = nullptr;
};

TEST_F(VehicleComponents, CarStandsOnItsWheelsAndDrivesOff) {
  Ground();
  VehiclePhysics* car = Car();
  Step(300);  // parked long enough for Bullet to put a body to sleep
  ASSERT_NE(car->model(), nullptr);
  EXPECT_EQ(car->model()->GroundedWheels(), 4);
  EXPECT_NEAR(car->speed(), 0.0f, 0.01f);
  // The tuning file's centre of mass and inertia are the body's, not the collider box's.
  auto* rb = car->GetComponent<Rigidbody>();
  EXPECT_FLOAT_EQ(rb->mass(), car->tuning().body.massKg);
  EXPECT_NEAR(rb->body()->getLocalInertia().y(), car->tuning().body.inertiaKgM2.y, 1.0f);
  const Vec3 start = car->transform().position();
  // Full throttle must move a body that may have gone to sleep while parked; if it stayed asleep,
  // the speed and distance checks would fail.
  Drive(car, 0, 1, 4);
  EXPECT_GT(car->speed(), 10.0f);
  EXPECT_GE(car->gear(), 1);
  EXPECT_GT(car->transform().position().z - start.z, 15.0f);
  // Stopping uses the brake input with the throttle at zero. A negative throttle would go on to
  // select reverse and leave the car moving.
  Drive(car, 0, 0, 6, 1);
  EXPECT_NEAR(car->speed(), 0.0f, 0.05f);
}

TEST_F(VehicleComponents, WheelModelsFollowTheirWheels) {
  Ground();
  VehiclePhysics* car = Car();
  // The order must match the model's wheel indices, because the same `i` picks the name, the wheel
  // object and the WheelState.
  const char* names[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
  for (int i = 0; i < VehicleModel::WHEELS; ++i) {
    GameObject* w = t.Create(names[i]);
    w->transform().SetParent(&car->transform());
    car->wheelModels[i] = w;
  }
  Drive(car, 0.5f, 0.5f, 2);
  for (int i = 0; i < VehicleModel::WHEELS; ++i) {
    SCOPED_TRACE(names[i]);
    const WheelState& w = car->model()->wheel(i);
    const Vec3 shown = car->wheelModels[i]->transform().position();
    EXPECT_LT(glm::distance(shown, Vec3(w.centre.x(), w.centre.y(), w.centre.z())), 0.02f);
    // Front wheels turned by the steering, relative to the car.
    const Vec3 axle = glm::inverse(car->transform().rotation()) * car->wheelModels[i]->transform().right();
    // A right axis turned by angle a about y is (cos a, 0, -sin a), hence the minus sign. At 10
    // degrees it is about (0.985, 0, -0.174), which gives 10 back. Rolling turns the wheel about
    // this same axis and so leaves the result alone.
    const float yaw = std::atan2(-axle.z, axle.x) * 57.29578f;
    EXPECT_NEAR(yaw, w.steerDeg, 0.1f);
  }
  // Without this, the loop above would also pass with every wheel pointing straight ahead.
  EXPECT_GT(car->model()->wheel(VehicleModel::FRONT_LEFT).steerDeg, 5.0f);
}

TEST_F(VehicleComponents, SteeringUpdatesTurnAnInteriorWheelByAngleOverMaximum) {
  Ground();
  VehiclePhysics* car = Car();
  // What the car status does with the call: -520 degrees at full lock to the right.
  std::vector<float> wheelRotation;
  car->steeringUpdated.Add([&](float angle, float max) { wheelRotation.push_back(-520.0f * angle / max); });
  Step(5);
  // Drops the calls collected while the car settled, so the counts below belong to the driven
  // frames alone.
  wheelRotation.clear();
  Drive(car, 1.0f, 0, 0.02f);
  ASSERT_EQ(wheelRotation.size(), 2u);  // both front wheels, once per physics step
  EXPECT_FLOAT_EQ(wheelRotation[0], -520.0f);
  wheelRotation.clear();
  Drive(car, -0.25f, 0, 0.1f);
  // 0.1 s is 5 frames with two front wheels each. A quarter input to the left gives -520 * -0.25 =
  // 130 degrees, whatever the lock is at that speed.
  ASSERT_EQ(wheelRotation.size(), 10u);
  EXPECT_FLOAT_EQ(wheelRotation.back(), 130.0f);
}

TEST_F(VehicleComponents, DriverAidSwitchesChangeHowTheCarLaunches) {
  Ground();
  float slip[2];
  for (int tc = 0; tc < 2; ++tc) {
    VehiclePhysics* car = Car({tc * 10.0f, 0.05f, 0});
    car->tractionControl = tc == 1;
    Step(50);
    float worst = 0;
    car->throttleInput = 1;
    // Steps one frame at a time instead of using Drive, because the peak slip over the 1.5 s
    // launch may fall on any frame and be gone by the end.
    for (int i = 0; i < 75; ++i) {
      Step();
      worst = std::max(worst, car->model()->wheel(VehicleModel::FRONT_LEFT).slipRatio);
    }
    slip[tc] = worst;
    // Takes the finished car out before the next one is created 10 m to its side.
    car->gameObject()->SetActive(false);
  }
  EXPECT_GT(slip[0], 0.5f);
  EXPECT_LT(slip[1], 0.25f);
}

TEST_F(VehicleComponents, ResetRightsACarLyingOnItsRoof) {
  Ground();
  VehiclePhysics* car = Car();
  Step(20);
  // The right-hand rotation applies first: a 40 degree heading, then half a turn about z. The 3 s
  // that follow let the car drop and come to rest.
  car->transform().SetPositionAndRotation({5, 1.5f, 5}, AngleAxis(180, {0, 0, 1}) * AngleAxis(40, {0, 1, 0}));
  Step(150);
  ASSERT_LT(car->transform().up().y, -0.9f);
  car->ResetVehicle();
  // Checked before any further step, so ResetVehicle must turn the car upright within the call
  // itself.
  EXPECT_GT(car->transform().up().y, 0.999f);
  Step(100);
  EXPECT_EQ(car->model()->GroundedWheels(), 4);
  EXPECT_GT(car->transform().up().y, 0.99f);
  EXPECT_NEAR(car->speed(), 0.0f, 0.02f);
}

TEST_F(VehicleComponents, BadInputsAndAMissingRigidbodyAreSurvived) {
  Ground();
  VehiclePhysics* car = Car();
  Step(50);
  const Vec3 start = car->transform().position();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Infinite throttle has to count as zero, not be clamped to 1: a second of full throttle would
  // carry the car far past the 1 cm allowed.
  Drive(car, nan, std::numeric_limits<float>::infinity(), 1, nan, nan);
  EXPECT_LT(glm::length(car->transform().position() - start), 0.01f);
  EXPECT_TRUE(std::isfinite(car->speed()) && std::isfinite(car->engineRpm()));

  GameObject* bare = t.Create("NoBody");
  auto* lonely = bare->AddComponent<VehiclePhysics>();
  Step(2);
  EXPECT_TRUE(t.log.Contains("needs a Rigidbody"));
  EXPECT_EQ(lonely->model(), nullptr);
  EXPECT_EQ(lonely->speed(), 0.0f);
  // With no model to reset, the check is simply that the call returns.
  lonely->ResetVehicle();
}

// A flat panel of vertices across the car's nose, 5 cm apart.
std::vector<Vec3> NosePanel() {
  std::vector<Vec3> v;
  // 33 columns by 17 rows, x from -0.8 to 0.8 and y from 0.2 to 1.0. The panel lies at z = 2.0,
  // 0.1 m ahead of the car's collider box.
  for (int i = -16; i <= 16; ++i)
    for (int j = 0; j <= 16; ++j) v.emplace_back(i * 0.05f, 0.2f + j * 0.05f, 2.0f);
  return v;
}

TEST_F(VehicleComponents, ImpactsDentTheBodyNearTheHitAndRepairingRestoresIt) {
  GameObject* go = t.Create("Body");
  auto* damage = go->AddComponent<VehicleDamage>();
  damage->SetMeshVertices(NosePanel());
  int changes = 0;
  damage->meshChanged.Add([&](const std::vector<Vec3>&) { ++changes; });
  Step();
  // Any notification caused by setting the mesh has gone out in the step above and must not be
  // counted with the impacts.
  changes = 0;

  damage->ApplyImpact({0, 0.6f, 2.0f}, {0, 0, -1}, 1.5f);  // below the threshold
  EXPECT_EQ(damage->MaxDeformationM(), 0.0f);
  damage->ApplyImpact({0, 0.6f, 2.0f}, {0, 0, -1}, 10.0f);
  // The same hit again tests the depth limit: repeated dents may add up, but not beyond maxDepthM.
  damage->ApplyImpact({0, 0.6f, 2.0f}, {0, 0, -1}, 10.0f);
  const float dent = damage->MaxDeformationM();
  EXPECT_GT(dent, 0.1f);
  EXPECT_LE(dent, damage->maxDepthM + 1e-5f);
  const auto& v = damage->vertices();
  const auto& o = damage->originalVertices();
  for (size_t i = 0; i < v.size(); ++i) {
    // Measured from the undented position, since a vertex that has already moved could seem to lie
    // on the other side of the radius.
    const float fromHit = glm::length(o[i] - Vec3(0, 0.6f, 2.0f));
    if (fromHit >= damage->radiusM) EXPECT_EQ(v[i], o[i]);
    else EXPECT_LE(v[i].z, o[i].z);  // pushed into the car, never out
  }
  Step();
  EXPECT_EQ(changes, 1);  // two impacts in a frame: one notification

  // The flag is a request that the component clears itself once the shape is restored. One frame
  // repairs only part of the dent, so the flag must still be set after it.
  damage->repairing = true;
  Step();
  EXPECT_LT(damage->MaxDeformationM(), dent);
  EXPECT_TRUE(damage->repairing);
  Step(60);
  EXPECT_EQ(damage->MaxDeformationM(), 0.0f);
  EXPECT_FALSE(damage->repairing);
}

TEST_F(VehicleComponents, HittingAWallDentsTheNose) {
  Ground(30);
  VehiclePhysics* car = Car();
  auto* damage = car->GetComponent<VehicleDamage>();
  damage->SetMeshVertices(NosePanel());
  Step(20);
  car->stabilityControl = false;
  Drive(car, 0, 1, 6);
  EXPECT_GT(damage->MaxDeformationM(), 0.02f);
  // The dent is on the nose, where the wall was.
  const auto& v = damage->vertices();
  const auto& o = damage->originalVertices();
  float frontDent = 0;
  // Counts backward movement only, along -z; MaxDeformationM gives a size without a direction.
  for (size_t i = 0; i < v.size(); ++i) frontDent = std::max(frontDent, o[i].z - v[i].z);
  EXPECT_GT(frontDent, 0.02f);
}

// Keeps the last values it was sent. `calls` must be set before the first engine sound arrives,
// because SetEngineSound dereferences it unchecked.
class RecordingOutput : public Component, public VehicleSoundOutput {
 public:
  void SetEngineSound(float pitch, float volume) override { enginePitch = pitch, engineVolume = volume, ++*calls; }
  void SetSkidSound(float volume, float) override { skidVolume = volume; }
  float enginePitch = 0, engineVolume = 0, skidVolume = 0;
  int* calls = nullptr;  // outlives the component
};

TEST_F(VehicleComponents, AudioFollowsGearAndRevsAndSquealsInASlide) {
  Ground();
  VehiclePhysics* car = Car();
  auto* audio = car->GetComponent<VehicleAudio>();
  int calls = 0;
  auto* out = car->gameObject()->AddComponent<RecordingOutput>();
  out->calls = &calls;
  // One object fills both roles: the component whose lifetime is watched and the interface that
  // receives the sound.
  audio->SetOutput(out, out);
  Step(50);
  EXPECT_EQ(audio->currentGear(), 0);
  EXPECT_FLOAT_EQ(audio->idleRpm(), 700.0f);
  EXPECT_FLOAT_EQ(audio->gearUpRpm(), car->tuning().gearbox.upshiftRpmFullThrottle);
  EXPECT_NEAR(audio->engineRpm(), 700.0f, 20.0f);
  EXPECT_NEAR(out->enginePitch, audio->idlePitch, 0.02f);
  const float idleVolume = out->engineVolume;

  Drive(car, 0, 1, 3);
  EXPECT_EQ(audio->currentGear(), car->gear());
  EXPECT_GE(audio->currentGear(), 1);
  EXPECT_FLOAT_EQ(audio->engineRpm(), car->engineRpm());
  EXPECT_GT(out->enginePitch, audio->idlePitch + 0.3f);
  EXPECT_GT(out->engineVolume, idleVolume);
  EXPECT_EQ(out->skidVolume, 0.0f);

  Drive(car, 1, 0, 0.6f, 0, 1);  // handbrake turn
  EXPECT_GT(audio->skidVolume(), 0.2f);
  EXPECT_EQ(out->skidVolume, audio->skidVolume());

  // Four seconds leave time to brake to a near stop first, as reverse is only selected once the
  // car is slow.
  Drive(car, 0, -1, 4);
  EXPECT_EQ(audio->currentGear(), -1);
  // A player that is gone is not called.
  t->Destroy(out);
  Step();
  // Read after one more step, so a call made while the destruction is still going through would
  // not count against the three frames that follow.
  const int before = calls;
  ASSERT_GT(before, 0);
  Step(3);
  EXPECT_EQ(calls, before);
}

}  // namespace
}  // namespace engine
