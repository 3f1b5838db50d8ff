// Junctions: which connectors may be used together, cars from every side taking turns
// through one crossing, and a traffic car knocked off its lane by the player's car.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>

#include "platform/physics/box_collider.h"
#include "platform/physics/physics_components.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/traffic/junction_reservations.h"
#include "platform/traffic/traffic_car.h"
#include "platform/traffic/traffic_components.h"
#include "platform/traffic/traffic_lanes.h"
#include "platform/traffic/traffic_manager.h"
#include "support/test_engine.h"

namespace engine {
namespace {

Vec3 RightOf(Vec3 d) { return {d.z, 0, -d.x}; }

// A crossing at the origin of two streets 10 m wide, right-hand traffic, arms 100 m
// long in the four directions with a turning loop at each far end. Connector k of
// `connectors` goes from arm `from` (the car drives toward the centre on it) to arm `to`.
struct Crossing {
  std::shared_ptr<LaneGraph> graph = std::make_shared<LaneGraph>();
  std::map<std::pair<int, int>, int> connectors;
  int incoming[4] = {};
  static constexpr float HALF = 5.0f, OFFSET = 2.25f, ARM = 100.0f;
  static Vec3 Arm(int i) {
    const Vec3 dirs[4] = {{1, 0, 0}, {0, 0, 1}, {-1, 0, 0}, {0, 0, -1}};
    return dirs[i];
  }

  Crossing() {
    LaneGraph& g = *graph;
    int inMouth[4], outMouth[4];
    for (int i = 0; i < 4; ++i) {
      Vec3 d = Arm(i), r = RightOf(d) * OFFSET;
      outMouth[i] = g.AddNode(d * HALF + r);
      int outFar = g.AddNode(d * ARM + r);
      int inFar = g.AddNode(d * ARM - r);
      inMouth[i] = g.AddNode(d * HALF - r);
      g.AddLane(outMouth[i], outFar, 13.9f, 3.5f);
      g.AddLane(outFar, inFar, 5.0f, 3.5f);  // the turning loop
      incoming[i] = g.AddLane(inFar, inMouth[i], 13.9f, 3.5f);
    }
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) {
        if (i == j) continue;
        Vec3 from = g.nodes[inMouth[i]].position, to = g.nodes[outMouth[j]].position;
        Vec3 inDir = -Arm(i), outDir = Arm(j);
        std::vector<Vec3> shape{from, to};
        if (glm::dot(inDir, outDir) < 0.5f) {  // a turn: a curve through the corner
          Vec3 corner = glm::dot(inDir, Vec3(1, 0, 0)) != 0 ? Vec3(to.x, 0, from.z) : Vec3(from.x, 0, to.z);
          shape.clear();
          for (int k = 0; k <= 6; ++k) {
            float t = k / 6.0f;
            shape.push_back((1 - t) * (1 - t) * from + 2 * (1 - t) * t * corner + t * t * to);
          }
        }
        connectors[{i, j}] = g.AddLane(inMouth[i], outMouth[j], 7.0f, 3.5f, shape, true);
      }
    g.LinkSuccessors();
  }
  int Turn(int from, int to) const { return connectors.at({from, to}); }
};

TEST(JunctionReservationsTest, CrossingAndMergingConnectorsConflictParallelOnesDoNot) {
  Crossing x;
  auto table = JunctionReservations::BuildConflicts(*x.graph);
  auto conflict = [&](int a, int b) {
    const auto& l = table[a];
    return std::binary_search(l.begin(), l.end(), b);
  };
  // Arms: 0 east, 1 north, 2 west, 3 south; connector (i, j) comes in from arm i.
  struct Case {
    const char* what;
    std::pair<int, int> a, b;
    bool conflicts;
  } cases[] = {
      {"crossing straights", {0, 2}, {1, 3}, true},
      {"opposite straights", {0, 2}, {2, 0}, false},
      {"left turn across oncoming straight", {3, 2}, {1, 3}, true},
      {"two right turns from opposite sides", {3, 0}, {1, 2}, false},
      {"merging into one exit", {3, 0}, {2, 0}, true},
      {"same mouth, different exits", {3, 1}, {3, 2}, false},
  };
  for (const Case& c : cases) {
    int a = x.Turn(c.a.first, c.a.second), b = x.Turn(c.b.first, c.b.second);
    EXPECT_EQ(conflict(a, b), c.conflicts) << c.what;
    EXPECT_EQ(conflict(b, a), c.conflicts) << c.what << " (the other way round)";
  }
  // Street lanes are no connectors: nothing conflicts with them.
  EXPECT_TRUE(table[x.incoming[0]].empty());
}

class CrossingTraffic : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& reg = t->registry();
    RegisterPhysicsComponents(reg);
    RegisterTrafficComponents(reg);
    t->AddSystem(std::make_unique<PhysicsWorld>(t.engine()));
    nlohmann::json car = nlohmann::json::parse(R"({"objects": [{"name": "TrafficCar", "layer": 0,
      "components": [{"type": "Rigidbody", "mass": 1200},
                     {"type": "BoxCollider", "size": [1.8, 1.4, 4.2], "center": [0, 0.7, 0]},
                     {"type": "TrafficCar", "length": 4.2}]}]})");
    t->templates().Put("templates/test_traffic_car.json", car);
    auto* ground = t.Create("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({400, 1, 400});
    t.Create("Lanes")->AddComponent<TrafficLanes>()->SetGraph(x.graph);
    manager = t.Create("TrafficManager")->AddComponent<TrafficManager>();
    manager->carTemplates = {TemplateRef{"templates/test_traffic_car.json"}};
    t.Step(1, 0.02);
  }
  TrafficCar* Place(int lane, float along, float speed) {
    bool isNew = false;
    TrafficCar* car = manager->TakeCar(isNew);
    car->PlaceOnLane(x.graph, lane, along);
    car->speed = speed;
    return car;
  }
  testing::TestEngine t;
  Crossing x;
  TrafficManager* manager = nullptr;
};

TEST_F(CrossingTraffic, CarsFromEverySideTakeTurnsWithoutTouching) {
  // Two cars on each arm, all reaching the crossing at the same moment.
  for (int arm = 0; arm < 4; ++arm) {
    float len = x.graph->Length(x.incoming[arm]);
    Place(x.incoming[arm], len - 30.0f, 8.0f);
    Place(x.incoming[arm], len - 45.0f, 8.0f);
  }
  std::map<const TrafficCar*, int> crossings;
  std::map<const TrafficCar*, bool> inside;
  float closest = 1e9f;
  for (int frame = 0; frame < 50 * 90; ++frame) {  // 90 s at 50 frames a second
    t.Step(1, 0.02);
    const auto& cars = manager->activeCars();
    for (size_t i = 0; i < cars.size(); ++i) {
      const TrafficCar* c = cars[i].Get();
      ASSERT_FALSE(c->crashed) << "a car was knocked off its lane after " << frame * 0.02f << " s";
      bool in = x.graph->lanes[c->lane].junction;
      if (in && !inside[c]) ++crossings[c];
      inside[c] = in;
      for (size_t j = i + 1; j < cars.size(); ++j)
        closest = std::min(closest, glm::length(c->transform().position() - cars[j]->transform().position()));
    }
  }
  EXPECT_GT(closest, 4.0f) << "two cars met inside the crossing";
  ASSERT_EQ(crossings.size(), 8u) << "every car got through";
  for (auto& [car, n] : crossings) EXPECT_GE(n, 2) << "traffic keeps flowing: each car crossed more than once";
}

TEST_F(CrossingTraffic, APlayerCarRammingATrafficCarKnocksItOutAndItStops) {
  TrafficCar* victim = Place(x.incoming[1], 30.0f, 10.0f);  // heading south on the north arm
  t.Step(25, 0.02);
  ASSERT_FALSE(victim->crashed);
  GameObject* player = t.Create("PlayerCar");
  Vec3 p = victim->transform().position();
  player->transform().SetPosition(p + Vec3(-8, 0.1f, -4));
  auto* body = player->AddComponent<Rigidbody>();
  body->SetMass(1500);
  player->AddComponent<BoxCollider>()->SetSize({1.9f, 1.4f, 4.5f});
  manager->SetObstacle(player, 4.5f);  // as the spawner on the player's car does
  body->SetVelocity({18, 0, 0});  // broadside
  bool knocked = false;
  float highest = 0;
  for (int frame = 0; frame < 50 * 6; ++frame) {
    t.Step(1, 0.02);
    knocked = knocked || victim->crashed;
    highest = std::max(highest, victim->transform().position().y);
  }
  EXPECT_TRUE(knocked) << "the hit car gives up its lane";
  Vec3 v = victim->body()->velocity();
  EXPECT_LT(glm::length(Vec2(v.x, v.z)), 0.5f) << "the wreck comes to a stop";
  EXPECT_LT(highest, 1.0f) << "the wreck stays on the ground";
  // The next car down the arm either stops behind the wreck or passes it: it never
  // runs into it.
  TrafficCar* next = Place(x.incoming[1], 5.0f, 10.0f);
  float nearest = 1e9f;
  for (int frame = 0; frame < 50 * 15; ++frame) {
    t.Step(1, 0.02);
    nearest = std::min(nearest, glm::length(next->transform().position() - victim->transform().position()));
  }
  EXPECT_FALSE(next->crashed);
  EXPECT_GT(nearest, 4.5f);
}

}  // namespace
}  // namespace engine
