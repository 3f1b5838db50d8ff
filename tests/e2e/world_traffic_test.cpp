// Traffic on the world's lanes: a spawner initialised at City_A's spawn point fills the
// streets with the three traffic car templates, and for a minute every car stays in a
// lane and on the road, no two cars touch, and the traffic keeps moving through the
// junctions. Run with a few traffic seeds, as each one sends the cars other ways.
#include <gtest/gtest.h>

#include <map>

#include "app/game_install.h"
#include "world/world_lane_graph.h"
#include "platform/physics/physics_world.h"
#include "platform/traffic/traffic_car.h"
#include "platform/traffic/traffic_manager.h"
#include "platform/traffic/traffic_spawner.h"
#include "world_support/world_harness.h"

namespace tarmac {
namespace {

using engine::Vec3;

class WorldTraffic : public ::testing::TestWithParam<int> {};

TEST_P(WorldTraffic, CarsKeepToTheLanesOfCityAForAMinute) {
  WorldHarness::Options o;
  o.registerTypes = RegisterGameComponents;
  WorldHarness w(o);
  ASSERT_TRUE(w.LoadScene(4));
  ASSERT_TRUE(w.LoadScene(5));
  auto& eng = w.engine();
  auto* graphHolder = eng.FindObjectOfType<WorldLaneGraph>();
  ASSERT_TRUE(graphHolder && graphHolder->graph());
  const engine::LaneGraph& graph = *graphHolder->graph();

  engine::GameObject* managerObject = eng.CreateGameObject("TrafficManager");
  auto* manager = managerObject->AddComponent<engine::TrafficManager>();
  manager->carTemplates = {{"templates/cars/traffic_sedan.json"}, {"templates/cars/traffic_hatch.json"},
                           {"templates/cars/traffic_van.json"}};
  manager->rng().seed(static_cast<unsigned>(GetParam()));
  // Every car a dynamic body on the road the whole minute, not only those near the
  // stand-in for the player's car: the strictest test of the bodies on the road.
  manager->contactRadius = 1e4f;
  engine::GameObject* spawn = eng.FindWithTag("SpawnPoint");
  ASSERT_NE(spawn, nullptr);
  // The spawner rides on the player's car; a plain object stands in for the car here.
  engine::GameObject* player = eng.CreateGameObject("PlayerCar");
  player->transform().SetPosition(spawn->transform().position());
  engine::GameObject* spawnerObject = eng.CreateGameObject("TrafficSpawner");
  spawnerObject->transform().SetParent(&player->transform(), false);
  auto* spawner = spawnerObject->AddComponent<engine::TrafficSpawner>();
  spawner->Initialize();

  const uint32_t world = eng.layers().GetMask({"World"});
  int samples = 0, mostCars = 0;
  float speedSum = 0;
  std::map<const engine::TrafficCar*, int> junctionsCrossed;
  std::map<const engine::TrafficCar*, bool> wasInJunction;
  for (int step = 0; step < 60 * 4; ++step) {
    w.StepSeconds(0.25);
    mostCars = std::max(mostCars, manager->activeCount());
    const auto& cars = manager->activeCars();
    for (size_t i = 0; i < cars.size(); ++i) {
      engine::TrafficCar* car = cars[i].Get();
      if (!car) continue;
      const Vec3 p = car->transform().position();
      const double t = step * 0.25;
      ++samples;
      speedSum += car->speed;
      ASSERT_EQ(car->graph.get(), &graph) << "traffic drives on the world's lane graph";
      ASSERT_GE(car->lane, 0);
      bool inJunction = graph.lanes[car->lane].junction;
      if (inJunction && !wasInJunction[car]) ++junctionsCrossed[car];
      wasInJunction[car] = inJunction;
      EXPECT_FALSE(car->crashed) << "car knocked off its lane at (" << p.x << ", " << p.z << ") after " << t << " s";
      EXPECT_LT(graph.FindNearest(p).offset, 2.5f) << "car out of its lane at (" << p.x << ", " << p.z << ")";
      auto road = engine::PhysicsWorld::Of(eng)->Raycast(p + Vec3(0, 2, 0), Vec3(0, -1, 0), 4, world);
      EXPECT_TRUE(road && std::abs(road->point.y - p.y) < 0.5f) << "car off the road at (" << p.x << ", " << p.z << ")";
      for (size_t j = i + 1; j < cars.size(); ++j) {
        const Vec3 q = cars[j]->transform().position();
        EXPECT_GT(glm::length(p - q), 3.0f) << "two cars run into each other at (" << p.x << ", " << p.z << ") after "
                                            << t << " s";
      }
      if (HasFailure()) return;
    }
  }
  int crossings = 0;
  for (auto& [car, n] : junctionsCrossed) crossings += n;
  EXPECT_GE(mostCars, 20);
  EXPECT_GT(samples, 4000);
  EXPECT_GT(speedSum / samples, 4.0f) << "traffic keeps moving, nothing jams for good";
  EXPECT_GT(crossings, 100) << "cars drive through the junctions";
  EXPECT_EQ(w.ErrorCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, WorldTraffic, ::testing::Values(1234, 7, 2024));

}  // namespace
}  // namespace tarmac
