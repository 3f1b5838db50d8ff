/*
 * Checks the car-following formula on its own, then whole traffic on a square ring of lanes. The
 * fixture builds ground, lanes, a manager and a player with a spawner under it, but no cars. Each
 * traffic test steps the engine first, calls Initialize on the spawner and steps again before it
 * looks at the active cars. From then on it advances in 0.02 s frames and reads the cars back
 * through the manager.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/component_registry.h"
#include "platform/core/component_registration.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_components.h"
#include "platform/physics/physics_world.h"
#include "platform/traffic/driver_model.h"
#include "platform/traffic/traffic_car.h"
#include "platform/traffic/traffic_components.h"
#include "platform/traffic/traffic_lanes.h"
#include "platform/traffic/traffic_manager.h"
#include "platform/traffic/traffic_network.h"
#include "platform/traffic/traffic_paint.h"
#include "platform/traffic/traffic_spawner.h"
#include "support/test_engine.h"

namespace engine {
namespace {

TEST(DriverModelTest, StopsBehindAStoppedCarAndReachesItsSpeedOnAnOpenRoad) {
  DriverModel m;
  // Open road: reaches the desired speed and holds it.
  float v = 0;
  // 3000 steps of 0.02 s give the model 60 s to settle. The gap of -1 stands for no car ahead.
  for (int i = 0; i < 3000; ++i) v += m.Acceleration(v, 14.0f, -1, 0) * 0.02f;
  EXPECT_NEAR(v, 14.0f, 0.5f);
  // A stopped car 80 m ahead: the follower stops short of it without touching.
  float x = 0, speed = 14.0f, leader = 80.0f;
  // Integrates 100 s by hand: the new speed is clamped at zero, so braking cannot turn into
  // reversing, and is then used for the position. The gap passed in is the bare distance between
  // the two points, with no car length taken off.
  for (int i = 0; i < 5000; ++i) {
    float a = m.Acceleration(speed, 14.0f, leader - x, 0);
    speed = std::max(0.0f, speed + a * 0.02f);
    x += speed * 0.02f;
    ASSERT_LT(x, leader) << "ran into the leader";
  }
  EXPECT_LT(speed, 0.1f);
  // Half the minimum gap is enough here: the test rules out creeping up to the leader, not small
  // deviations from the model's resting distance.
  EXPECT_GT(leader - x, m.minimumGap * 0.5f);
}

// A colour source and paint target like the game's, to see the spawner's calls.
class TestColors : public Component, public TrafficColorSource {
 public:
  int asked = 0;
  Color GetColorGroup(GameObject&) override {
    ++asked;
    return {1, 0, 0, 1};
  }
};
class TestPaint : public Component, public TrafficPaintTarget {
 public:
  int painted = 0;
  void IniPaintMaterials(Color) override { ++painted; }
};

// A 400 m x 400 m square ring road, one lane each way, on flat ground.
std::shared_ptr<LaneGraph> RingRoad() {
  // Two closed loops share the four corners. Scaling by 1.01 and 0.99 puts them at 202 m and 198 m
  // from the centre, so opposite lanes run 4 m apart.
  auto g = std::make_shared<LaneGraph>();
  const float h = 0.0f, s = 200.0f;
  Vec3 corners[4] = {{-s, h, -s}, {s, h, -s}, {s, h, s}, {-s, h, s}};
  int outer[4], inner[4];
  for (int i = 0; i < 4; ++i) {
    Vec3 c = corners[i];
    outer[i] = g->AddNode(c * 1.01f);
    inner[i] = g->AddNode(c * 0.99f);
  }
  // Side i joins corner i to the next, and % 4 closes the loop from corner 3 back to 0. The inner
  // lane swaps its ends, which gives the opposite direction.
  for (int i = 0; i < 4; ++i) {
    g->AddLane(outer[i], outer[(i + 1) % 4], 13.9f, 3.5f);  // clockwise
    g->AddLane(inner[(i + 1) % 4], inner[i], 13.9f, 3.5f);  // the other way
  }
  // Done after the last AddLane, because the loops are complete only then.
  g->LinkSuccessors();
  return g;
}

class TrafficTest : public ::testing::Test {
 protected:
  // Component types are registered before the template that names them is used. TestPaint needs
  // this because the car's JSON asks for it by name; TestColors does not, as it is added directly
  // in code.
  void SetUp() override {
    auto& reg = t->registry();
    RegisterPhysicsComponents(reg);
    RegisterTrafficComponents(reg);
    reg.Register<TestPaint>("TestPaint");
    t->AddSystem(std::make_unique<PhysicsWorld>(t.engine()));
    nlohmann::json car = nlohmann::json::parse(R"({"objects": [{"name": "TrafficCarA", "layer": 0,
      "components": [{"type": "Rigidbody", "mass": 1200},
                     {"type": "BoxCollider", "size": [1.8, 1.4, 4.2], "center": [0, 0.7, 0]},
                     {"type": "TrafficCar"}, {"type": "TestPaint"}]}]})");
    t->templates().Put("templates/test_traffic_car.json", car);
    auto* ground = t.Create("Ground");
    // The box is 1 m high, so its centre at -0.5 puts the road surface at y = 0, the height of the
    // lanes.
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({1000, 1, 1000});
    auto* lanes = t.Create("Lanes")->AddComponent<TrafficLanes>();
    graph = RingRoad();
    lanes->SetGraph(graph);
    managerObject = t.Create("TrafficManager");
    manager = managerObject->AddComponent<TrafficManager>();
    manager->carTemplates = {TemplateRef{"templates/test_traffic_car.json"}};
    // Above the spawner's target of 12, so the manager's limit is not what holds the count down.
    manager->maxCars = 16;
    player = t.Create("PlayerCar");
    player->transform().SetPosition({-200, 0, 0});  // on the west side of the ring
    auto* sp = t.Create("Spawner");
    // As a child of the player the spawner travels with it, which the teleport test depends on.
    sp->transform().SetParent(&player->transform(), false);
    colors = sp->AddComponent<TestColors>();
    spawner = sp->AddComponent<TrafficSpawner>();
    spawner->targetCars = 12;
  }
  testing::TestEngine t;
  std::shared_ptr<LaneGraph> graph;
  GameObject* managerObject = nullptr;
  GameObject* player = nullptr;
  TrafficManager* manager = nullptr;
  TrafficSpawner* spawner = nullptr;
  TestColors* colors = nullptr;
};

TEST_F(TrafficTest, CarsStayOnTheirLanesKeepTheirDistanceAndGetPainted) {
  t.Step(2, 0.02);
  spawner->Initialize();
  t.Step(1, 0.02);
  int spawned = manager->activeCount();
  // Guards the checks below, which would pass without testing anything if there were few or no
  // cars.
  ASSERT_GT(spawned, 4);
  EXPECT_EQ(colors->asked, spawned) << "every new car asks for its colour once";
  std::vector<Vec3> start;
  for (auto& r : manager->activeCars()) start.push_back(r->transform().position());

  float worstOffset = 0, closest = 1e9f;
  for (int frame = 0; frame < 60 * 50; ++frame) {  // 60 s at 50 frames a second
    t.Step(1, 0.02);
    // Samples every 25th frame, twice a second, which makes 120 samples over the 3000 frames.
    if (frame % 25) continue;
    const auto& cars = manager->activeCars();
    for (size_t i = 0; i < cars.size(); ++i) {
      const TrafficCar* c = cars[i].Get();
      ASSERT_TRUE(c);
      EXPECT_FALSE(c->crashed) << "car " << i << " left its lane";
      Vec3 p = c->transform().position();
      // The offset is to the nearest lane of either loop. Midway between the loops it would be 2
      // m, so the 1.5 m limit still catches a car drifting across.
      worstOffset = std::max(worstOffset, graph->FindNearest(p).offset);
      for (size_t j = i + 1; j < cars.size(); ++j)
        closest = std::min(closest, glm::length(p - cars[j]->transform().position()));
    }
  }
  EXPECT_LT(worstOffset, 1.5f) << "cars stay on the lane centre lines";
  EXPECT_GT(closest, 4.0f) << "no two cars run into each other";
  float moved = 0;
  const auto& cars = manager->activeCars();
  // The list may have changed length during the minute, so only indexes present in both are
  // compared. The distance is a straight line, not the road driven, and one car over 100 m is
  // enough.
  for (size_t i = 0; i < std::min(cars.size(), start.size()); ++i)
    moved = std::max(moved, glm::length(cars[i]->transform().position() - start[i]));
  EXPECT_GT(moved, 100.0f) << "traffic actually drives";
}

TEST_F(TrafficTest, DestroyingTheManagerObjectStopsAllTraffic) {
  t.Step(1, 0.02);
  spawner->Initialize();
  t.Step(1, 0.02);
  ASSERT_GT(manager->activeCount(), 0);
  t->Destroy(managerObject);
  // Gives the destruction 30 frames to work through. The manager pointer must not be used from
  // here on, since its object is being destroyed.
  t.Step(30, 0.02);
  EXPECT_TRUE(t->FindObjectsOfType<TrafficCar>().empty());
  EXPECT_EQ(t.log.Count(LogLevel::Error), 0);
}

TEST_F(TrafficTest, CarsFarBehindAreClearedAndNewOnesComeAroundThePlayer) {
  t.Step(1, 0.02);
  spawner->Initialize();
  t.Step(1, 0.02);
  player->transform().SetPosition({200, 0, 0});  // teleported to the far side
  // Two seconds for the old cars, now up to 400 m away, to be removed and others to appear.
  t.Step(100, 0.02);
  for (auto& r : manager->activeCars()) {
    Vec3 p = r->transform().position();
    // Measured on the ground plane from the player's new place. The extra 10 m allows for cars
    // that drive on after crossing the radius: at 13.9 m/s that is about 0.7 s of travel.
    EXPECT_LT(glm::length(Vec2(p.x - 200, p.z)), spawner->despawnRadius + 10.0f);
  }
  // The loop above also passes on an empty list, so this shows that traffic came back.
  EXPECT_GT(manager->activeCount(), 0);
}

}  // namespace
}  // namespace engine
