#include "physics_test_util.h"

namespace engine::physicstest {
namespace {

// Two spare layers that this test makes ignore each other, whatever the project file says.
constexpr int SOLID = 20;
constexpr int GHOST = 21;

class LayerTest : public PhysicsTest {
 protected:
  LayerTest() {
    t->layers().SetCollides(SOLID, GHOST, false);
    t->layers().SetCollides(SOLID, SOLID, true);
  }
};

TEST_F(LayerTest, BodiesOnLayersThatIgnoreEachOtherPassThrough) {
  Ground(SOLID);
  Rigidbody* ghost = DynamicBox("Ghost", {0, 2, 0}, {1, 1, 1}, 1, GHOST);
  Rigidbody* solid = DynamicBox("Solid", {5, 2, 0}, {1, 1, 1}, 1, SOLID);
  auto* rec = ghost->gameObject()->AddComponent<Recorder>();
  Step(60);
  EXPECT_LT(ghost->position().y, -3.0f);
  EXPECT_NEAR(solid->position().y, 0.5f, 0.02f);
  EXPECT_TRUE(rec->events.empty());
}

TEST_F(LayerTest, ALayerChangeAtRunTimeTakesEffect) {
  Ground(SOLID);
  Rigidbody* box = DynamicBox("Box", {0, 0.5f, 0}, {1, 1, 1}, 1, SOLID);
  auto* rec = box->gameObject()->AddComponent<Recorder>();
  Step(20);
  ASSERT_NEAR(box->position().y, 0.5f, 0.02f);
  ASSERT_EQ(rec->Count("CollisionEnter:Ground"), 1);

  box->gameObject()->SetLayer(GHOST);
  Step(40);
  EXPECT_LT(box->position().y, -1.5f);  // falls through the floor it rested on
  EXPECT_EQ(rec->Count("CollisionExit:Ground"), 1);

  // Back on the solid layer above a second floor: it lands there.
  StaticBox("Lower", {0, -10.5f, 0}, {40, 1, 40}, SOLID);
  box->gameObject()->SetLayer(SOLID);
  Step(150);
  EXPECT_NEAR(box->position().y, -9.5f, 0.05f);
}

TEST_F(LayerTest, ASleepingPropWokenOnANewLayerFollowsTheNewRules) {
  // A prop at rest on a layer the car ignores; on impact it switches to one that collides.
  Ground(SOLID);
  t->layers().SetCollides(GHOST, GHOST, false);
  Rigidbody* prop = DynamicBox("Prop", {0, 0.5f, 0}, {1, 1, 1}, 5, GHOST);
  prop->SetUseGravity(false);
  prop->Sleep();
  Rigidbody* car = DynamicBox("Car", {-5, 0.5f, 0}, {1, 1, 1}, 1000, GHOST);
  car->SetUseGravity(false);
  car->SetVelocity({5, 0, 0});
  Step(80);
  EXPECT_GT(car->position().x, 2.0f);  // drove through it
  EXPECT_TRUE(prop->IsSleeping());

  car->transform().SetPosition({-5, 0.5f, 0});
  prop->gameObject()->SetLayer(SOLID);
  car->gameObject()->SetLayer(SOLID);
  prop->WakeUp();
  Step(60);
  EXPECT_GT(prop->position().x, 1.0f);  // knocked away this time
}

TEST_F(LayerTest, AStaticTriggerMovedToAnotherLayerStopsSeeingBodies) {
  GameObject* zone = TriggerBox("Zone", {0, 0, 0}, {4, 4, 4}, SOLID);
  auto* rec = zone->AddComponent<Recorder>();
  Rigidbody* ghost = DynamicBox("Ghost", {0, 0, 0}, {1, 1, 1}, 1, GHOST);
  ghost->SetUseGravity(false);
  Step(3);
  EXPECT_TRUE(rec->events.empty());
  zone->SetLayer(GHOST);
  Step(3);
  EXPECT_EQ(rec->events, std::vector<std::string>{"TriggerEnter:Ghost"});
}

TEST_F(LayerTest, TheProjectMatrixKeepsZoneTriggersToThePlayer) {
  // assets/layers.json: "ZoneTrigger" volumes see the player's car and no traffic.
  const int zoneLayer = t->layers().NameToLayer("ZoneTrigger");
  const int player = t->layers().NameToLayer("Player");
  const int traffic = t->layers().NameToLayer("Traffic");
  if (zoneLayer < 0 || player < 0 || traffic < 0) GTEST_SKIP() << "project layers not defined";
  GameObject* zone = TriggerBox("Zone", {0, 0, 0}, {4, 4, 4}, zoneLayer);
  auto* rec = zone->AddComponent<Recorder>();
  for (auto [name, layer] : {std::pair{"PlayerCar", player}, std::pair{"TrafficCar", traffic}}) {
    Rigidbody* car = DynamicBox(name, {0, 0, 0}, {1, 1, 1}, 1, layer);
    car->SetUseGravity(false);
  }
  Step(3);
  EXPECT_EQ(rec->events, std::vector<std::string>{"TriggerEnter:PlayerCar"});
}

}  // namespace
}  // namespace engine::physicstest
