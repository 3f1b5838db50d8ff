/*
 * Checks how a Rigidbody moves under gravity, forces and direct placement, and how its pose
 * relates to the Transform and to the Bullet body underneath. The tests set up a body, step, and
 * compare with values worked out by hand: one Step() is one physics step of 0.02 s, so 10 m/s
 * means 0.2 m per step. The time scale and interpolation tests call the engine's own Step to use
 * other frame lengths. Two small components join in from FixedUpdate, one pushing its body and one
 * sampling poses.
 */
#include <cmath>

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "physics_test_util.h"

namespace engine::physicstest {
namespace {

using RigidbodyTest = PhysicsTest;

TEST_F(RigidbodyTest, FallsUnderGravityAndComesToRestOnAStaticBox) {
  Ground();
  Rigidbody* box = DynamicBox("Box", {0, 5, 0});
  auto* rec = box->gameObject()->AddComponent<Recorder>();

  Step(25);  // 0.5 s of free fall: y = 5 - g t² / 2
  // The formula gives 3.77. Bullet updates the velocity before the position, so 25 steps fall 9.81
  // * 0.02² * 325 = 1.28 m instead of 1.23, and the tolerance of 0.1 covers the difference.
  EXPECT_NEAR(box->position().y, 5 - 0.5f * 9.81f * 0.25f, 0.1f);
  EXPECT_NEAR(box->velocity().y, -9.81f * 0.5f, 0.1f);
  EXPECT_EQ(box->transform().position(), box->position());

  Step(150);
  EXPECT_NEAR(box->position().y, 0.5f, 0.02f);  // half its size above the floor
  EXPECT_NEAR(glm::length(box->velocity()), 0.0f, 0.05f);
  // One enter and no exit: landing and settling must not make the contact flicker.
  EXPECT_EQ(rec->Count("CollisionEnter:Ground"), 1);
  EXPECT_EQ(rec->Count("CollisionExit:Ground"), 0);
}

TEST_F(RigidbodyTest, KinematicBodyMovedByMovePositionPushesADynamicOne) {
  Ground();
  Rigidbody* pusher = DynamicBox("Pusher", {-3, 0.5f, 0}, {1, 1, 1});
  pusher->SetKinematic(true);
  Rigidbody* crate = DynamicBox("Crate", {0, 0.5f, 0}, {1, 1, 1}, 1);
  // Lets the crate settle first, so that any later movement comes from the pusher.
  Step(5);
  ASSERT_NEAR(crate->position().x, 0.0f, 0.01f);

  // 5 m/s along +X for 2 s.
  for (int i = 1; i <= 100; ++i) {
    // Each target is computed from i rather than from the current position, so errors do not add
    // up: 0.1 m per step of 0.02 s, ending at -3 + 10 = 7.
    pusher->MovePosition({-3 + 0.1f * i, 0.5f, 0});
    Step();
  }
  EXPECT_NEAR(pusher->position().x, 7.0f, 1e-4f);  // kinematic bodies reach their targets exactly
  EXPECT_NEAR(pusher->position().y, 0.5f, 1e-4f);
  // Two half widths put the centres 1 m apart when the boxes touch; 0.9 allows for a slight
  // overlap.
  EXPECT_GT(crate->position().x, pusher->position().x + 0.9f);  // still ahead of it, not run through
  EXPECT_NEAR(crate->position().z, 0.0f, 0.2f);

  // MoveRotation turns a kinematic body exactly, over one step.
  pusher->MoveRotation(AngleAxis(30, {0, 1, 0}));
  Step();
  EXPECT_NEAR(glm::degrees(glm::angle(pusher->rotation())), 30.0f, 0.01f);
  // Turning without a new MovePosition must leave the body where it was.
  EXPECT_NEAR(pusher->position().x, 7.0f, 1e-4f);
  EXPECT_NEAR(glm::degrees(glm::angle(pusher->transform().rotation())), 30.0f, 0.01f);
}

// Pushes its body forward in FixedUpdate, as the vehicle package drives its car.
class Thruster : public Component {
 public:
  Rigidbody* rb = nullptr;
  // Goes straight to the Bullet body instead of through AddForce. Bullet clears forces after
  // stepping, so the push has to be given again in each FixedUpdate. Acting at the centre of mass,
  // it causes no spin.
  void FixedUpdate() override { rb->body()->applyCentralForce(btVector3(0, 0, 100)); }
};

TEST_F(RigidbodyTest, ForcesFromFixedUpdateActInTheStepThatFollows) {
  Rigidbody* rb = DynamicBox("Rocket", {0, 10, 0}, {1, 1, 1}, 10);
  rb->SetUseGravity(false);
  rb->gameObject()->AddComponent<Thruster>()->rb = rb;
  Step(5);
  // 100 N on 10 kg is 10 m/s², or 0.2 m/s per step, so 1.0 after five. Were each push to act one
  // step late, the result would be 0.8.
  EXPECT_NEAR(rb->velocity().z, 5 * 100.0f / 10 * 0.02f, 1e-4f);
}

TEST_F(RigidbodyTest, ForceModesChangeVelocityAsDocumented) {
  struct Case {
    ForceMode mode;
    float expectedVx;  // after one step of (10, 0, 0) on 2 kg
  };
  // The results are 0.1, 0.2, 5 and 10 m/s. A mass of 2 rather than 1 makes the modes that divide
  // by mass differ from those that ignore it.
  const Case cases[] = {{ForceMode::Force, 10.0f / 2 * 0.02f},
                        {ForceMode::Acceleration, 10.0f * 0.02f},
                        {ForceMode::Impulse, 10.0f / 2},
                        {ForceMode::VelocityChange, 10.0f}};
  float z = 0;
  for (const Case& c : cases) {
    // z grows by 3 each time, because the earlier bodies stay in the world and must not touch the
    // new one.
    Rigidbody* rb = DynamicBox("B", {0, 10, z += 3}, {1, 1, 1}, 2);
    rb->SetUseGravity(false);
    Step();
    rb->AddForce({10, 0, 0}, c.mode);
    Step();
    EXPECT_NEAR(rb->velocity().x, c.expectedVx, 1e-4f) << "mode " << static_cast<int>(c.mode);
    EXPECT_NEAR(rb->velocity().y, 0.0f, 1e-6f);
    Step();  // a force acts for one step only
    EXPECT_NEAR(rb->velocity().x, c.expectedVx, 1e-4f);
  }
}

TEST_F(RigidbodyTest, OffCentreForceSpinsTheBodyUnlessRotationIsFrozen) {
  Rigidbody* free = DynamicBox("Free", {0, 10, 0});
  Rigidbody* frozen = DynamicBox("Frozen", {5, 10, 0});
  frozen->SetFreezeRotation(true);
  for (Rigidbody* rb : {free, frozen}) {
    rb->SetUseGravity(false);
    // A push along +Z applied 0.5 m out along +X gives a torque of -0.5 about Y. The spin is
    // therefore negative, and the check below takes its absolute value.
    rb->AddForceAtPosition({0, 0, 1}, rb->position() + Vec3(0.5f, 0, 0), ForceMode::Impulse);
  }
  Step();
  EXPECT_GT(std::abs(free->angularVelocity().y), 0.5f);
  EXPECT_NEAR(glm::length(frozen->angularVelocity()), 0.0f, 1e-6f);
  // Freezing rotation must not cost any of the push: an impulse of 1 on 1 kg still gives 1 m/s.
  EXPECT_NEAR(frozen->velocity().z, 1.0f, 1e-4f);

  // A torque given as an angular velocity change gives exactly that change.
  Rigidbody* spun = DynamicBox("Spun", {10, 10, 0});
  spun->SetUseGravity(false);
  Step();
  // VelocityChange leaves the inertia out, so the expected 2 rad/s does not depend on the box's
  // size or mass.
  spun->AddTorque({0, 2, 0}, ForceMode::VelocityChange);
  Step();
  EXPECT_NEAR(spun->angularVelocity().y, 2.0f, 0.01f);
}

TEST_F(RigidbodyTest, SleepingBodyStaysUntilWoken) {
  Rigidbody* rb = DynamicBox("Sleeper", {0, 10, 0});
  rb->Sleep();
  EXPECT_TRUE(rb->IsSleeping());
  Step(10);
  EXPECT_TRUE(rb->IsSleeping());
  EXPECT_FLOAT_EQ(rb->position().y, 10.0f);
  rb->WakeUp();
  EXPECT_FALSE(rb->IsSleeping());
  Step(10);
  // Ten steps are 0.2 s, a fall of about 0.2 m, so the body is near 9.8 if it really started
  // again.
  EXPECT_LT(rb->position().y, 9.9f);
  EXPECT_EQ(rb->transform().position(), rb->position());
}

TEST_F(RigidbodyTest, RestingBodyFallsAsleepAndAHitWakesIt) {
  Ground();
  Rigidbody* rb = DynamicBox("Resting", {0, 0.5f, 0});
  EXPECT_TRUE(t.StepUntil([&] { return rb->IsSleeping(); }, 400, STEP));
  // The underside starts at 2.75 and the resting box's top is at 1. The 1.75 m fall takes about
  // 0.6 s, some 30 steps, well within the 100 allowed.
  Rigidbody* ball = DynamicBox("Ball", {0, 3, 0}, {0.5f, 0.5f, 0.5f});
  EXPECT_TRUE(t.StepUntil([&] { return !rb->IsSleeping(); }, 100, STEP));
  (void)ball;
}

TEST_F(RigidbodyTest, MovingTheTransformTeleportsTheBodyAndKeepsItsVelocity) {
  Rigidbody* rb = DynamicBox("Jumper", {0, 10, 0});
  rb->SetUseGravity(false);
  rb->SetVelocity({1, 0, 0});
  Step();
  rb->transform().SetPosition({50, 20, 0});
  Step();
  // The new position must reach the body before the step runs: 50 plus 1 m/s for 0.02 s. The jump
  // itself must not count as speed, so the velocity stays 1.
  EXPECT_NEAR(rb->position().x, 50.02f, 1e-3f);
  EXPECT_NEAR(rb->position().y, 20.0f, 1e-4f);
  EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-4f);
}

TEST_F(RigidbodyTest, ChildCollidersFormOneBodyWithAnAutomaticCentreOfMass) {
  Ground();
  GameObject* car = t.Create("Car");
  car->transform().SetPosition({0, 2, 0});
  for (float x : {-1.0f, 1.0f}) {
    GameObject* part = t.Create(x < 0 ? "Left" : "Right");
    part->transform().SetParent(&car->transform(), false);
    part->transform().SetLocalPosition({x, 0.25f, 0});
    part->AddComponent<BoxCollider>()->SetSize({1, 0.5f, 1});
  }
  auto* rb = car->AddComponent<Rigidbody>();
  rb->SetMass(1000);
  Step(100);
  // The colliders sit on the children, yet they belong to the parent's body and must not be
  // counted as static geometry as well.
  ASSERT_EQ(rb->colliders().size(), 2u);
  EXPECT_EQ(physics->bodyCount(), 1u);
  EXPECT_EQ(physics->staticColliderCount(), 1u);  // only the ground
  // Both parts are equal and centred at y = 0.25 and x = ±1, so their common centre is (0, 0.25,
  // 0). Their undersides are at 0.25 - 0.25 = 0, which is why the car's own position comes to rest
  // at y = 0.
  EXPECT_NEAR(rb->centerOfMass().y, 0.25f, 1e-4f);
  EXPECT_NEAR(rb->centerOfMass().x, 0.0f, 1e-4f);
  EXPECT_NEAR(rb->position().y, 0.0f, 0.02f);  // both parts stand on the floor, level
  EXPECT_NEAR(glm::angle(rb->rotation()), 0.0f, 0.01f);
  EXPECT_NEAR(car->transform().Find("Left")->position().x, -1.0f, 0.01f);
}

TEST_F(RigidbodyTest, RemovingTheBodyLeavesItsCollidersAsStaticGeometry) {
  Rigidbody* rb = DynamicBox("Prop", {0, 1, 0});
  GameObject* go = rb->gameObject();
  Step();
  EXPECT_EQ(physics->bodyCount(), 1u);
  t->Destroy(rb);
  Step();
  EXPECT_EQ(physics->bodyCount(), 0u);
  // Read only after the step that removes the body, since the prop has already fallen a little by
  // then.
  const float restY = go->transform().position().y;
  Step(10);
  EXPECT_EQ(physics->staticColliderCount(), 1u);
  EXPECT_FLOAT_EQ(go->transform().position().y, restY);
  auto hit = physics->Raycast({0, 10, 0}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, go->GetComponent<BoxCollider>());
  EXPECT_EQ(hit->rigidbody, nullptr);
  // The box is 1 high, so its top is 0.5 above wherever the prop stopped.
  EXPECT_NEAR(hit->point.y, restY + 0.5f, 1e-3f);
}

TEST_F(RigidbodyTest, NoStepsAtTimeScaleZero) {
  Rigidbody* rb = DynamicBox("Box", {0, 10, 0});
  Step(3);
  const long steps = physics->stepCount();
  const float y = rb->position().y;
  t->time().SetTimeScale(0);
  t.Step(30);
  EXPECT_EQ(physics->stepCount(), steps);
  EXPECT_FLOAT_EQ(rb->position().y, y);
  t->time().SetTimeScale(1);
  Step(3);
  // Exactly three more: the frames spent at scale zero must not be saved up and run as extra steps
  // afterwards.
  EXPECT_EQ(physics->stepCount(), steps + 3);
}

TEST_F(RigidbodyTest, InterpolatedTransformLiesBetweenTheLastTwoPhysicsPoses) {
  Rigidbody* rb = DynamicBox("Smooth", {0, 100, 0});
  rb->SetUseGravity(false);
  rb->SetVelocity({10, 0, 0});
  rb->SetInterpolation(RigidbodyInterpolation::Interpolate);
  Step(3);  // whole steps, nothing left over: the Transform shows the step before the last
  // With nothing left over the shown pose is one whole step behind, 10 m/s * 0.02 s = 0.2 m.
  EXPECT_NEAR(rb->transform().position().x, rb->position().x - 0.2f, 1e-4f);

  // 1.5 steps of real time: one step runs, half a step is left over.
  const float before = rb->position().x;
  // The body moves 0.2 m in the one step. The remaining 0.01 s is half a step, so the Transform
  // shows the point 0.1 m past the earlier pose.
  t.Step(1, 0.03);
  const float after = rb->position().x;
  ASSERT_NEAR(after - before, 0.2f, 1e-4f);
  EXPECT_NEAR(t->time().fixedAlpha(), 0.5f, 1e-3f);
  EXPECT_NEAR(rb->transform().position().x, before + 0.5f * (after - before), 1e-3f);
  // The body itself keeps the true pose and FixedUpdate code sees it.
  EXPECT_FLOAT_EQ(rb->position().x, after);

  // A body without interpolation shows the true pose.
  rb->SetInterpolation(RigidbodyInterpolation::None);
  // With the 0.01 s left over, this frame has time for about two steps. An interpolated Transform
  // would still trail the body; this one has to match it.
  t.Step(1, 0.03);
  EXPECT_FLOAT_EQ(rb->transform().position().x, rb->position().x);
}

// FixedUpdate of an interpolated body's object sees the true pose, Update the shown one.
class PoseProbe : public Component {
 public:
  Rigidbody* rb = nullptr;
  // Overwritten at each fixed step, so the test sees the pair from the last one.
  float fixedSeen = 0, fixedTrue = 0;
  void FixedUpdate() override {
    fixedSeen = transform().position().x;
    fixedTrue = rb->position().x;
  }
};

TEST_F(RigidbodyTest, FixedUpdateSeesTheTruePoseOfAnInterpolatedBody) {
  Rigidbody* rb = DynamicBox("Smooth", {0, 100, 0});
  rb->SetUseGravity(false);
  rb->SetVelocity({10, 0, 0});
  rb->SetInterpolation(RigidbodyInterpolation::Interpolate);
  auto* probe = rb->gameObject()->AddComponent<PoseProbe>();
  probe->rb = rb;
  t.Step(1, 0.03);
  // The second frame is the one that matters: the first has left an in-between pose in the
  // Transform, which must be replaced by the true one before FixedUpdate runs again.
  t.Step(1, 0.03);
  EXPECT_FLOAT_EQ(probe->fixedSeen, probe->fixedTrue);
  EXPECT_LT(rb->transform().position().x, rb->position().x);
}

TEST_F(RigidbodyTest, BodyPointerIsStableAndCarriesItsTag) {
  Rigidbody* rb = DynamicBox("Car", {0, 1, 0});
  // Code outside may hold on to this pointer, so neither steps nor a change to kinematic or to the
  // centre of mass may replace the Bullet body.
  btRigidBody* body = rb->body();
  ASSERT_NE(body, nullptr);
  Step();
  rb->SetKinematic(true);
  rb->SetCenterOfMass({0, -0.3f, 0});
  Step();
  EXPECT_EQ(rb->body(), body);
  // Bullet keeps the user pointer as void*, so this cast is not checked: whatever sets it must
  // store a BodyTag there and nothing else.
  auto* tag = static_cast<BodyTag*>(body->getUserPointer());
  ASSERT_NE(tag, nullptr);
  EXPECT_EQ(tag->rigidbody, rb);
  EXPECT_EQ(tag->ownerObject(), rb->gameObject());
  // The body origin is the centre of mass.
  EXPECT_NEAR(body->getWorldTransform().getOrigin().y(), rb->position().y - 0.3f, 1e-5f);
}

TEST_F(RigidbodyTest, BadNumbersAreRefused) {
  Rigidbody* rb = DynamicBox("Box", {0, 10, 0});
  rb->SetUseGravity(false);
  // A single NaN would spread to velocity and position in the next step, so the bad value has to
  // be dropped on entry, leaving velocity at 0 and the mass positive.
  rb->AddForce({NAN, 0, 0}, ForceMode::Impulse);
  rb->SetVelocity({INFINITY, 0, 0});
  rb->SetMass(-3);
  Step();
  EXPECT_TRUE(std::isfinite(rb->position().x));
  EXPECT_FLOAT_EQ(rb->velocity().x, 0.0f);
  EXPECT_GT(rb->mass(), 0.0f);
  EXPECT_EQ(t.log.CountContaining("mass must be a positive number"), 1);
}

}  // namespace
}  // namespace engine::physicstest
