/*
 * Steps small scenes and checks what collisions report and how bodies move afterwards. Recorders
 * are attached before the steps that cause a hit, because the tests read the events and collision
 * records gathered on the way. Each side sees the hit from its own point of view, so normals,
 * relative velocities and impulses come in opposite pairs. The material test reads heights and
 * speeds instead, with its scenes set apart along z.
 */
#include "physics_test_util.h"

namespace engine::physicstest {
namespace {

using CollisionTest = PhysicsTest;

TEST_F(CollisionTest, LandingReportsContactsImpactAndImpulseToBothSides) {
  GameObject* ground = Ground();
  auto* groundRec = ground->AddComponent<Recorder>();
  // The box is half a metre high, so its underside starts at 1.75 m, the height of the fall used
  // below.
  Rigidbody* ball = DynamicBox("Ball", {0, 2, 0}, {0.5f, 0.5f, 0.5f}, 3);
  auto* ballRec = ball->gameObject()->AddComponent<Recorder>();
  Step(60);

  // Comparing the whole list also rules out repeated enters or an early exit while the box rests,
  // and makes sure front() has a record to return.
  ASSERT_EQ(ballRec->events, std::vector<std::string>{"CollisionEnter:Ground"});
  ASSERT_EQ(groundRec->events, std::vector<std::string>{"CollisionEnter:Ball"});
  const CollisionRecord& b = ballRec->collisions.front();
  EXPECT_EQ(b.otherCollider, "Ground");
  EXPECT_FALSE(b.otherHasBody);
  EXPECT_GE(b.contacts, 1u);
  EXPECT_EQ(b.thisCollider, "Ball");
  EXPECT_NEAR(b.normal.y, 1.0f, 1e-3f);  // from the ground towards the ball
  // Fell 1.75 m: about sqrt(2 g h) = 5.9 m/s; the ground comes up at the ball.
  EXPECT_NEAR(b.relativeVelocity.y, 5.9f, 0.3f);
  EXPECT_NEAR(b.relativeVelocity.x, 0.0f, 1e-3f);
  // The ground stopped 3 kg at ~5.9 m/s within the step: an impulse of about 17 N·s, upwards.
  EXPECT_GT(b.impulse.y, 10.0f);
  const CollisionRecord& g = groundRec->collisions.front();
  // The ball has a Rigidbody and the ground has none, so this flag differs between the two sides.
  EXPECT_TRUE(g.otherHasBody);
  EXPECT_NEAR(g.normal.y, -1.0f, 1e-3f);
  EXPECT_NEAR(g.relativeVelocity.y, -b.relativeVelocity.y, 1e-4f);
  EXPECT_NEAR(g.impulse.y, -b.impulse.y, 1e-3f);

  // Thrown up again: one exit each, with no contacts.
  ball->SetVelocity({0, 8, 0});
  // The speed is set after the box has come to rest, so these steps carry it off the ground and
  // the last record is the exit.
  Step(10);
  EXPECT_EQ(ballRec->Count("CollisionExit:Ground"), 1);
  EXPECT_EQ(groundRec->Count("CollisionExit:Ball"), 1);
  EXPECT_EQ(ballRec->collisions.back().contacts, 0u);
}

TEST_F(CollisionTest, TwoBodiesMeetingReportEachOtherOnce) {
  Rigidbody* a = DynamicBox("A", {-3, 5, 0});
  Rigidbody* b = DynamicBox("B", {3, 5, 0});
  // Without gravity both stay at the same height and meet face to face along x.
  for (Rigidbody* rb : {a, b}) rb->SetUseGravity(false);
  a->SetVelocity({5, 0, 0});
  b->SetVelocity({-5, 0, 0});
  auto* ra = a->gameObject()->AddComponent<Recorder>();
  auto* rb = b->gameObject()->AddComponent<Recorder>();
  Step(40);
  EXPECT_EQ(ra->Count("CollisionEnter:B"), 1);
  EXPECT_EQ(rb->Count("CollisionEnter:A"), 1);
  ASSERT_FALSE(ra->collisions.empty());
  // The velocity is the other body's less one's own: for A, -5 - 5 = -10. The normal points from
  // the other body towards the recorder's own, so along -x for A.
  EXPECT_NEAR(ra->collisions.front().relativeVelocity.x, -10.0f, 0.1f);
  EXPECT_NEAR(ra->collisions.front().normal.x, -1.0f, 1e-3f);
  EXPECT_GT(a->position().x, -3.0f);
  EXPECT_LT(a->position().x, b->position().x - 0.99f);  // never through each other
}

TEST_F(CollisionTest, BouncinessAndFrictionComeFromTheMaterials) {
  struct Case {
    float bounciness;
    bool bounces;
  };
  float z = 0;
  for (Case c : {Case{0.0f, false}, Case{0.9f, true}}) {
    GameObject* pad = StaticBox("Pad", {0, -0.5f, z}, {2, 1, 2});
    // Pad and ball get equal values, so averaging the two or taking the lower or higher gives the
    // same result.
    pad->GetComponent<BoxCollider>()->SetMaterial({0.6f, c.bounciness});
    Rigidbody* ball = t.Create("Ball")->AddComponent<Rigidbody>();
    ball->transform().SetPosition({0, 2, z});
    ball->gameObject()->AddComponent<SphereCollider>()->SetMaterial({0.6f, c.bounciness});
    float highest = 0;
    bool landed = false;
    for (int i = 0; i < 80; ++i) {
      Step();
      // Heights count only once the ball is moving upwards; otherwise the starting height of 2
      // would pass for a bounce. A ball that never rises leaves highest at 0, which reads as no
      // bounce.
      if (ball->velocity().y > 0.5f) landed = true;
      if (landed) highest = std::max(highest, ball->position().y);
    }
    EXPECT_EQ(highest > 1.0f, c.bounces) << "bounciness " << c.bounciness << " rose to " << highest;
    // Moving 10 along z keeps the next scene clear of the objects left from this one.
    z += 10;
  }

  // A box sliding on a rough floor stops; on an icy one it keeps going.
  for (float friction : {0.9f, 0.0f}) {
    GameObject* floor = StaticBox("Floor", {0, -0.5f, z}, {100, 1, 4});
    floor->GetComponent<BoxCollider>()->SetMaterial({friction, 0});
    Rigidbody* sled = DynamicBox("Sled", {0, 0.5f, z});
    sled->gameObject()->GetComponent<BoxCollider>()->SetMaterial({friction, 0});
    // Two steps let the sled make contact with the floor before it is pushed.
    Step(2);
    sled->SetVelocity({5, 0, 0});
    // With friction 0.9 the slowing is about 0.9 x 9.8 = 8.8 m/s², so 5 m/s is gone in about 0.57
    // s; with none, nothing takes speed away along x.
    Step(50);
    if (friction > 0) EXPECT_LT(sled->velocity().x, 0.1f);
    else EXPECT_NEAR(sled->velocity().x, 5.0f, 0.05f);
    z += 10;
  }
}

}  // namespace
}  // namespace engine::physicstest
