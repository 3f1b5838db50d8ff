#include "physics_test_util.h"

namespace engine::physicstest {
namespace {

using TriggerTest = PhysicsTest;

// A car of two colliders (body and cabin on child objects) driven at 10 m/s along +X.
Rigidbody* MakeCar(PhysicsTest& test, engine::testing::TestEngine& t, Vec3 pos) {
  (void)test;
  GameObject* car = t.Create("Car");
  car->transform().SetPosition(pos);
  GameObject* hull = t.Create("Hull");
  hull->transform().SetParent(&car->transform(), false);
  hull->AddComponent<BoxCollider>()->SetSize({2, 0.6f, 1});
  GameObject* cabin = t.Create("Cabin");
  cabin->transform().SetParent(&car->transform(), false);
  cabin->transform().SetLocalPosition({0, 0.6f, 0});
  cabin->AddComponent<BoxCollider>()->SetSize({1, 0.6f, 1});
  auto* rb = car->AddComponent<Rigidbody>();
  rb->SetUseGravity(false);
  rb->SetVelocity({10, 0, 0});
  return rb;
}

TEST_F(TriggerTest, ABodyOfTwoCollidersEntersAndLeavesAZoneOnce) {
  GameObject* zone = TriggerBox("Zone", {10, 0, 0}, {4, 4, 4});
  auto* zoneRec = zone->AddComponent<Recorder>();
  Rigidbody* car = MakeCar(*this, t, {0, 0, 0});
  auto* carRec = car->gameObject()->AddComponent<Recorder>();

  Step(100);  // 20 m: right through the zone and out
  ASSERT_GT(car->position().x, 15.0f);
  EXPECT_EQ(zoneRec->events, (std::vector<std::string>{"TriggerEnter:Hull", "TriggerExit:Hull"}));
  // The car's object hears of the zone's collider, once each way.
  EXPECT_EQ(carRec->events, (std::vector<std::string>{"TriggerEnter:Zone", "TriggerExit:Zone"}));
  // A trigger pushes nothing.
  EXPECT_NEAR(car->velocity().x, 10.0f, 1e-3f);
  // Rays skip the zone unless asked.
  EXPECT_FALSE(physics->Raycast({10, 10, 0}, {0, -1, 0}, 20));
  auto hit = physics->Raycast({10, 10, 0}, {0, -1, 0}, 20, ALL_LAYERS, true);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->gameObject(), zone);
}

TEST_F(TriggerTest, ReportsComeAfterTheStepWithTheNewPoses) {
  GameObject* zone = TriggerBox("Zone", {5, 0, 0}, {2, 2, 2});
  auto* rec = zone->AddComponent<Recorder>();
  Rigidbody* car = MakeCar(*this, t, {0, 0, 0});
  float xSeen = 0, xBody = 0;
  rec->onTriggerEnter = [&](Collider& other) {
    xSeen = other.attachedRigidbody()->transform().position().x;
    xBody = other.attachedRigidbody()->position().x;
  };
  Step(40);
  ASSERT_EQ(rec->Count("TriggerEnter:Hull"), 1);
  EXPECT_FLOAT_EQ(xSeen, xBody);  // Transforms already follow the bodies
  // The hull's front (x + 1) is inside the zone (from x = 4), reported after the step that
  // found it touching: at most one step's travel (0.2 m) in.
  EXPECT_GT(xSeen + 1.0f, 4.0f);
  EXPECT_LE(xSeen + 1.0f, 4.0f + 0.2f + 1e-4f);
  (void)car;
}

TEST_F(TriggerTest, DestroyingTheEnteringObjectInOnTriggerEnterIsSafe) {
  for (bool immediate : {false, true}) {
    GameObject* zone = TriggerBox("Zone", {5, 0, 0}, {2, 2, 2});
    auto* rec = zone->AddComponent<Recorder>();
    Rigidbody* car = MakeCar(*this, t, {0, 0, 0});
    car->gameObject()->AddComponent<Recorder>();
    rec->onTriggerEnter = [&](Collider& other) {
      GameObject* root = other.attachedRigidbody()->gameObject();
      if (immediate) t->DestroyImmediate(root);
      else t->Destroy(root);
    };
    Ref<GameObject> carRef(car->gameObject());
    Step(40);
    EXPECT_FALSE(carRef) << "immediate " << immediate;
    EXPECT_EQ(rec->Count("TriggerEnter:Hull"), 1);
    // Destroyed at the end of the frame, the car is reported gone with its collider still
    // there to name. Destroyed on the spot from inside a report, its collider is gone by
    // the time the leave would be handed out: no report, but no pair left behind either.
    EXPECT_EQ(rec->Count("TriggerExit:Hull"), immediate ? 0 : 1);
    EXPECT_EQ(physics->contactPairCount(), 0u);
    t->DestroyImmediate(zone);
  }
}

TEST_F(TriggerTest, DisablingEitherSideEndsThePairAndReEnablingStartsItAgain) {
  GameObject* zone = TriggerBox("Zone", {0, 0, 0}, {4, 4, 4});
  auto* zoneRec = zone->AddComponent<Recorder>();
  Rigidbody* car = MakeCar(*this, t, {0, 0, 0});
  car->SetVelocity({0, 0, 0});
  auto* carRec = car->gameObject()->AddComponent<Recorder>();
  Step(2);
  // Both parts are inside from the start: the report names the first, the hull.
  ASSERT_EQ(zoneRec->events, std::vector<std::string>{"TriggerEnter:Hull"});

  // The zone's collider switched off: the car hears it left; the zone, which did it, does not.
  zone->GetComponent<BoxCollider>()->SetEnabled(false);
  EXPECT_EQ(carRec->Count("TriggerExit:Zone"), 1);
  EXPECT_EQ(zoneRec->Count("TriggerExit:Hull"), 0);
  Step(2);
  zone->GetComponent<BoxCollider>()->SetEnabled(true);
  Step(2);
  EXPECT_EQ(carRec->Count("TriggerEnter:Zone"), 2);

  // The car deactivated: the zone hears it left.
  car->gameObject()->SetActive(false);
  EXPECT_EQ(zoneRec->Count("TriggerExit:Hull"), 1);
  Step(2);
  EXPECT_EQ(zoneRec->Count("TriggerEnter:Hull"), 2);
  EXPECT_EQ(zoneRec->Count("TriggerExit:Hull"), 1);
}

TEST_F(TriggerTest, ComponentsRemovedDuringTheReportsAreSkipped) {
  GameObject* zone = TriggerBox("Zone", {0, 0, 0}, {4, 4, 4});
  auto* first = zone->AddComponent<Recorder>();
  auto* second = zone->AddComponent<Recorder>();
  Ref<Recorder> secondRef(second);
  first->onTriggerEnter = [&](Collider&) { t->DestroyImmediate(second); };
  Rigidbody* car = MakeCar(*this, t, {0, 0, 0});
  car->SetVelocity({0, 0, 0});
  Step(2);
  EXPECT_EQ(first->Count("TriggerEnter:Hull"), 1);
  EXPECT_FALSE(secondRef);
}

TEST_F(TriggerTest, AStaticColliderEnteringAStaticTriggerIsNotReported) {
  GameObject* zone = TriggerBox("Zone", {0, 0, 0}, {4, 4, 4});
  auto* rec = zone->AddComponent<Recorder>();
  StaticBox("Wall", {0, 0, 0}, {1, 1, 1});
  Step(5);
  EXPECT_TRUE(rec->events.empty());
  // A kinematic body does count.
  Rigidbody* lift = DynamicBox("Lift", {0, 10, 0});
  lift->SetKinematic(true);
  for (int i = 1; i <= 50; ++i) {
    lift->MovePosition({0, 10 - 0.2f * i, 0});
    Step();
  }
  EXPECT_EQ(rec->Count("TriggerEnter:Lift"), 1);
}

TEST_F(TriggerTest, AStaticTriggerFollowsAMoveOfItsParent) {
  GameObject* holder = t.Create("Holder");
  GameObject* zone = TriggerBox("Zone", {0, 0, 0}, {2, 2, 2});
  zone->transform().SetParent(&holder->transform(), false);
  zone->transform().SetLocalPosition({0, 0, 10});
  Step();
  auto hitAt = [&](float z) {
    auto hit = physics->Raycast({0, 10, z}, {0, -1, 0}, 20, ~0u, true);
    return hit && hit->collider == zone->GetComponent<Collider>();
  };
  EXPECT_TRUE(hitAt(10));
  holder->transform().SetPosition({0, 0, 30});
  Step();
  EXPECT_FALSE(hitAt(10));
  EXPECT_TRUE(hitAt(40));
  // The trigger's own move and its holder's between two steps both count.
  zone->transform().SetLocalPosition({0, 0, -10});
  holder->transform().SetPosition({0, 0, 60});
  Step();
  EXPECT_TRUE(hitAt(50));
  EXPECT_FALSE(hitAt(40));
}

TEST_F(TriggerTest, ATriggerRidingOnABodyFollowsItAndReportsToItsOwnObject) {
  Rigidbody* car = MakeCar(*this, t, {0, 0, 0});
  GameObject* sensor = t.Create("Sensor");
  sensor->transform().SetParent(&car->transform(), false);
  sensor->transform().SetLocalPosition({3, 0, 0});
  auto* sensorBox = sensor->AddComponent<SphereCollider>();
  sensorBox->SetTrigger(true);
  sensorBox->SetRadius(1);
  auto* sensorRec = sensor->AddComponent<Recorder>();
  GameObject* post = StaticBox("Post", {12, 0, 0}, {0.5f, 3, 0.5f});
  auto* postRec = post->AddComponent<Recorder>();
  Step(80);  // 16 m at 10 m/s, were nothing in the way
  // The sensor (3 m ahead of the car) met the post; the car itself stopped at it.
  EXPECT_EQ(sensorRec->Count("TriggerEnter:Post"), 1);
  EXPECT_EQ(postRec->Count("TriggerEnter:Sensor"), 1);
  EXPECT_EQ(postRec->Count("CollisionEnter:Car"), 1) << ::testing::PrintToString(postRec->events);
  EXPECT_LT(car->position().x, 12.0f - 0.25f - 1.0f + 0.05f);  // the hull's front against the post
  EXPECT_EQ(sensorBox->attachedRigidbody(), car);
}

}  // namespace
}  // namespace engine::physicstest
