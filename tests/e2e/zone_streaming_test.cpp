// Zone streaming in the running game, headless, with the physics world the executable
// runs: the player car drives on the gas button out of City_A's north side along the
// road to the forest and crosses the world's real trigger volumes on its own. The forest
// loads before the car reaches it and its stand-in hides, City_A goes when the car
// leaves through its unload band, the wait band holds game time while the forest's load
// still runs, the park subzone comes and goes with its two boxes, only the player car sets
// a volume off, and the lifeguard puts a fallen car back at the zone's spawn point.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/gui_scenario_loader.h"
#include "app/manager_scenario_loader.h"
#include "world/world_generator.h"
#include "app/zone_lods_loader.h"
#include "platform/physics/box_collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/traffic/traffic_lanes.h"
#include "platform/vehicle/vehicle_physics.h"
#include "scripted_game.h"
#include "zone_lane_driver.h"
#include "vehicle/gui_drive.h"
#include "vehicle/manager_car_loader.h"
#include "vehicle/manager_drive.h"

namespace tarmac::e2e {
namespace {

constexpr int CITY_A = 5;
constexpr int CITY_B = 6;
constexpr int FOREST = 7;
// The road north from City_A's spawn point (x = 2.25, heading north) to the forest's
// south edge at z = 800 crosses, in this order (persistent_world.json): City_A's wait
// band (z = 436..446), its load band (546..556), the forest's unload band (595..605),
// City_A's unload band (596..606), the forest's load band (645..655) and the forest's
// wait band (755..765).
constexpr float CITY_A_UNLOAD_BAND = 596.0f;
constexpr float FOREST_LOAD_BAND = 645.0f;
constexpr float FOREST_WAIT_BAND = 755.0f;
constexpr float FOREST_EDGE = 800.0f;
// The car's bumpers are about 2.2 m from its origin.
constexpr float CAR_HALF_LENGTH = 2.5f;
// On the spawn point's lane (x = 2.25), in City_A's north half: where three ground tiles
// meet at z = 60 on this street a car at 29 m/s is now and then spun round (the world's
// colliders), so the drives start just past them.
const engine::Vec3 DRIVE_START{2.25f, 0.05f, 100.0f};
// The north-bound lane of the street west of it (x = -88), south of the park subzone's
// load box (x -262..-2, z 2..262) and inside its unload box (x -302..38, z -38..302).
const engine::Vec3 PARK_STREET{-85.75f, 0.05f, -25.0f};
constexpr int PARK = 9;
constexpr float PARK_UNLOAD_EDGE = 302.0f;

class ZoneStreamingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game = std::make_unique<ScriptedGame>(dir.path(), ScriptedGame::Options{.consentGiven = true, .physics = true});
    ASSERT_TRUE(game->WaitForScene(1));
    ASSERT_TRUE(game->DriveFromMenu("BtFreeMode"));
    loader = Manager_ScenarioLoader::instance();
    ASSERT_TRUE(game->StepUntil([&] { return Hud() && Hud()->isCarReady; }, 3000)) << "no car on the HUD";
    // The world's generated content is all in (the last ground tiles and props go in a
    // slice per frame), then the car settles on its wheels.
    ASSERT_TRUE(game->StepUntil([&] { return !WorldGenerator::IsGenerating(game->engine()); }, 3000));
    game->Step(60);
    ASSERT_NE(loader->zoneLODsLoader.Get(), nullptr) << "the persistent world registers its stand-ins";
    ASSERT_NE(loader->gui.Get(), nullptr) << "the game scene registers its wait panel";
    car = Manager_CarLoader::instance()->playerCar();
    ASSERT_NE(car, nullptr);
  }

  static GUI_Drive* Hud() {
    Manager_Drive* drive = Manager_Drive::instance();
    return drive ? drive->guiDrive.Get() : nullptr;
  }
  engine::Vec3 At() const { return car->transform().position(); }
  float Speed() const { return car->GetComponent<engine::VehiclePhysics>()->speed(); }
  float TimeScale() { return game->engine().time().timeScale(); }
  bool Loaded(int index) { return loader->GetSceneFromIndex(index).isLoaded(); }
  // Stand-ins may be hidden, which the name search skips: go through the loader's list.
  bool StandInShown(int sceneIndex) {
    for (auto& lod : loader->zoneLODsLoader->zoneLODs)
      if (lod && lod->sceneIndex == sceneIndex) return lod->gameObject()->activeSelf();
    ADD_FAILURE() << "no stand-in for scene " << sceneIndex;
    return false;
  }
  // Full gas on the HUD's gas button and the steering keys held as a driver would, to
  // follow the car's lane of the world's lane graph, while `done` is false.
  bool DriveUntil(const std::function<bool()>& done, int maxFrames) {
    game->Play("0 press BtGas\n", 0);
    const char* held = nullptr;
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      const char* want = SteerKey();
      if (want == held) {
        game->Step();
        continue;
      }
      std::string script;
      if (held) script += std::string("0 keyup ") + held + "\n";
      if (want) script += std::string("0 keydown ") + want + "\n";
      held = want;
      game->Play(script, 0);
    }
    return done();
  }
  // The car at rest at `at`, facing north.
  void PlaceCar(engine::Vec3 at) {
    car->GetComponent<engine::Rigidbody>()->SetVelocity(engine::Vec3(0.0f));
    car->GetComponent<engine::Rigidbody>()->SetAngularVelocity(engine::Vec3(0.0f));
    car->transform().SetPositionAndRotation(at, engine::Quat(1, 0, 0, 0));
    game->Step(30);
  }
  const ZoneLaneDriver& Driver() {
    if (!driver) {
      auto* holder = game->engine().world().FindObjectOfType<engine::TrafficLanes>();
      if (holder && holder->graph()) lanes = holder->graph();
      driver = std::make_unique<ZoneLaneDriver>(lanes ? *lanes : noLanes);
    }
    return *driver;
  }
  float OffLane() { return Driver().OffLane(At()); }
  const char* SteerKey() {
    switch (Driver().Decide(At(), car->transform().forward())) {
      case ZoneLaneDriver::Steer::Left: return "A";
      case ZoneLaneDriver::Steer::Right: return "D";
      default: return nullptr;
    }
  }
  // Whether any of a loaded zone's generated batches is switched on to be drawn.
  bool ZoneContentShown(int sceneIndex) {
    engine::Scene scene = game->engine().scenes().GetSceneByBuildIndex(sceneIndex);
    if (!scene.IsValid()) return false;
    for (WorldGenerator* g : game->engine().world().FindObjectsOfType<WorldGenerator>())
      if (g->gameObject()->sceneHandle() == scene.handle())
        for (engine::MeshRenderer* r : g->gameObject()->GetComponentsInChildren<engine::MeshRenderer>(true))
          if (r->enabled() && r->gameObject()->activeInHierarchy()) return true;
    return false;
  }
  bool WaitPanelShown() { return loader->gui->pnWaitZoneLoad->activeSelf(); }

  TempDataDir dir;
  std::unique_ptr<ScriptedGame> game;
  Manager_ScenarioLoader* loader = nullptr;
  engine::GameObject* car = nullptr;
  std::shared_ptr<const engine::LaneGraph> lanes;
  engine::LaneGraph noLanes;
  std::unique_ptr<ZoneLaneDriver> driver;
};

// Where along the road (the car's z) each step of the streaming happened.
struct Sightings {
  std::optional<float> forestLoadStarted, forestLoaded, forestStandInHidden;
  std::optional<float> cityAStandInShown, cityAUnloaded;
  std::optional<float> firstFreeze;
  float topSpeed = 0;
  float widestOffRoad = 0;
  // Frames, from the forest's load request on, that drew both its stand-in and its own
  // content, and frames that drew neither.
  int forestBoth = 0, forestNeither = 0;
};

TEST_F(ZoneStreamingTest, StartZoneIsLoadedWithItsStandInHidden) {
  EXPECT_TRUE(Loaded(CITY_A));
  EXPECT_FALSE(Loaded(CITY_B));
  EXPECT_FALSE(Loaded(FOREST));
  EXPECT_FALSE(StandInShown(CITY_A));
  EXPECT_TRUE(StandInShown(CITY_B));
  EXPECT_TRUE(StandInShown(FOREST));
  EXPECT_LT(OffLane(), 0.5f) << "the spawn point is on a lane of the lane graph";
}

TEST_F(ZoneStreamingTest, DrivingNorthAtFullSpeedStreamsTheForestInAndCityAOut) {
  Sightings seen;
  PlaceCar(DRIVE_START);
  auto watch = [&] {
    const float z = At().z;
    seen.topSpeed = std::max(seen.topSpeed, Speed());
    if (z < FOREST_EDGE) seen.widestOffRoad = std::max(seen.widestOffRoad, OffLane());
    if (!seen.forestLoadStarted && game->engine().scenes().GetSceneByBuildIndex(FOREST).IsValid())
      seen.forestLoadStarted = z;
    if (!seen.forestLoaded && Loaded(FOREST) && loader->loadingOperation && loader->loadingOperation->isDone())
      seen.forestLoaded = z;
    if (!seen.forestStandInHidden && !StandInShown(FOREST)) seen.forestStandInHidden = z;
    if (seen.forestLoadStarted) {
      const bool standIn = StandInShown(FOREST), content = ZoneContentShown(FOREST);
      seen.forestBoth += standIn && content;
      seen.forestNeither += !standIn && !content;
    }
    if (!seen.cityAStandInShown && StandInShown(CITY_A)) seen.cityAStandInShown = z;
    if (!seen.cityAUnloaded && !Loaded(CITY_A)) seen.cityAUnloaded = z;
    if (!seen.firstFreeze && TimeScale() == 0.0f) seen.firstFreeze = z;
    return z > FOREST_EDGE + 20.0f;
  };
  ASSERT_TRUE(DriveUntil(watch, 4000)) << "the car stopped at " << At().x << ", " << At().z;
  std::printf("[ zones    ] forest load from z %.1f, done at %.1f, stand-in hidden at %.1f; City_A stand-in at "
              "%.1f, gone at %.1f; top speed %.1f m/s, at most %.2f m off the lane\n",
              seen.forestLoadStarted.value_or(-1), seen.forestLoaded.value_or(-1),
              seen.forestStandInHidden.value_or(-1), seen.cityAStandInShown.value_or(-1),
              seen.cityAUnloaded.value_or(-1), seen.topSpeed, seen.widestOffRoad);

  // The car really drove the road: fast (about 41 m/s at the forest on a clean run; a
  // knocked prop costs some), near its lane, and nothing handed it in.
  EXPECT_GT(seen.topSpeed, 25.0f);
  // The road is 11 m wide with the lane's centre 2.75 m right of its middle: the car
  // may cut a bend into the other lane but stays on the tarmac.
  EXPECT_LT(seen.widestOffRoad, 4.0f);
  // City_A: the stand-in comes up as the bumper meets the unload band, the zone goes
  // a frame later (a few metres on at this speed).
  ASSERT_TRUE(seen.cityAStandInShown && seen.cityAUnloaded);
  EXPECT_NEAR(*seen.cityAStandInShown, CITY_A_UNLOAD_BAND - CAR_HALF_LENGTH, 3.0f);
  EXPECT_GT(*seen.cityAUnloaded, *seen.cityAStandInShown);
  EXPECT_LT(*seen.cityAUnloaded, CITY_A_UNLOAD_BAND + 10.0f);
  // The forest: its load starts at the load band and is done, stand-in hidden, before
  // the car is at its edge; the wait band found no load running and left time alone.
  ASSERT_TRUE(seen.forestLoadStarted && seen.forestLoaded && seen.forestStandInHidden);
  EXPECT_NEAR(*seen.forestLoadStarted, FOREST_LOAD_BAND - CAR_HALF_LENGTH, 4.0f);
  EXPECT_LT(*seen.forestLoaded, FOREST_EDGE);
  EXPECT_LT(*seen.forestStandInHidden, FOREST_EDGE);
  // The forest's content shows, all of it at once, in the frame its stand-in goes.
  EXPECT_EQ(seen.forestBoth, 0);
  EXPECT_EQ(seen.forestNeither, 0);
  EXPECT_FALSE(seen.firstFreeze) << "game time stopped at z = " << seen.firstFreeze.value_or(0);
  EXPECT_EQ(loader->lastZoneLoaded, Config_ScenarioLoader::Zones::Forest);
  // Only the zone just loaded lost its stand-in.
  EXPECT_TRUE(StandInShown(CITY_A));
  EXPECT_TRUE(StandInShown(CITY_B));
  EXPECT_FALSE(StandInShown(FOREST));
  EXPECT_FALSE(Loaded(CITY_A));
}

TEST_F(ZoneStreamingTest, WaitBandHoldsGameTimeUntilTheForestLoadIsDone) {
  // The forest's content is kept from finishing until the test lets it: its load is
  // still running however quickly this machine builds it.
  auto& scenes = game->engine().scenes();
  int heldScene = -1;
  PlaceCar(DRIVE_START);
  scenes.sceneLoaded.Add(
      [&](engine::Scene s, engine::LoadSceneMode) {
        if (s.buildIndex() != FOREST || heldScene >= 0) return;
        heldScene = s.handle();
        scenes.HoldLoad(heldScene);
      },
      this);
  ASSERT_TRUE(DriveUntil([&] { return TimeScale() == 0.0f || At().z > FOREST_EDGE; }, 4000))
      << "the car stopped at " << At().x << ", " << At().z;
  scenes.sceneLoaded.RemoveOwner(this);
  ASSERT_GE(heldScene, 0) << "the forest's load never started";
  ASSERT_EQ(TimeScale(), 0.0f) << "the car passed the wait band at full speed and nothing stopped it";
  EXPECT_NEAR(At().z, FOREST_WAIT_BAND - CAR_HALF_LENGTH, 4.0f);
  EXPECT_TRUE(WaitPanelShown());
  EXPECT_TRUE(loader->isAsyncLoadRunning());

  // Frozen: the car stands still in the band however many frames go by.
  const engine::Vec3 frozenAt = At();
  const float frozenSpeed = Speed();
  game->Step(120);
  EXPECT_EQ(TimeScale(), 0.0f);
  EXPECT_LT(glm::distance(At(), frozenAt), 0.01f);
  EXPECT_TRUE(StandInShown(FOREST));

  scenes.ReleaseLoad(heldScene);
  ASSERT_TRUE(game->StepUntil([&] { return TimeScale() == 1.0f; }, 60)) << "time never came back";
  EXPECT_NEAR(Speed(), frozenSpeed, 1.0f) << "the car drives on at the speed it had";
  EXPECT_FALSE(WaitPanelShown());
  EXPECT_TRUE(loader->loadingOperation->isDone());
  // The car drives on into the forest, whose stand-in is gone.
  ASSERT_TRUE(DriveUntil([&] { return At().z > FOREST_EDGE; }, 600));
  EXPECT_FALSE(StandInShown(FOREST));
}

TEST_F(ZoneStreamingTest, ParkSubzoneLoadsInItsVolumeAndGoesAFrameAfterTheCarLeavesTheOuterOne) {
  PlaceCar(PARK_STREET);
  ASSERT_FALSE(Loaded(PARK));
  std::optional<float> loadedAt, goneAt;
  const auto lastZone = loader->lastZoneLoaded;
  ASSERT_TRUE(DriveUntil(
      [&] {
        if (!loadedAt && Loaded(PARK)) loadedAt = At().z;
        if (loadedAt && !goneAt && !Loaded(PARK)) goneAt = At().z;
        return goneAt.has_value() || At().z > PARK_UNLOAD_EDGE + 60.0f;
      },
      3000))
      << "the car stopped at " << At().x << ", " << At().z;
  ASSERT_TRUE(loadedAt) << "the park never loaded";
  std::printf("[ zones    ] park subzone loaded at z %.1f, gone at z %.1f\n", *loadedAt, goneAt.value_or(-1));
  EXPECT_LT(*loadedAt, 20.0f) << "loads as the car enters the inner box at z = 2";
  ASSERT_TRUE(goneAt) << "the park stayed after the car left its outer box";
  // Leaving happens when the rear bumper clears z = 302; the unload follows a frame on.
  EXPECT_GT(*goneAt, PARK_UNLOAD_EDGE);
  EXPECT_LT(*goneAt, PARK_UNLOAD_EDGE + CAR_HALF_LENGTH + 4.0f);
  // Subzones leave the zone bookkeeping and the stand-ins alone.
  EXPECT_EQ(loader->lastZoneLoaded, lastZone);
  EXPECT_FALSE(StandInShown(CITY_A));
}

TEST_F(ZoneStreamingTest, OnlyThePlayerCarSetsOffAZoneVolume) {
  // Bodies of every other moving kind dropped into City_B's load band, on the ground of
  // the road between the zones (persistent_world.json: x = 932..942).
  for (const char* layer : {"Traffic", "CrashableActive", "Crashable Off", "Default", "World"}) {
    engine::GameObject* body = game->engine().CreateGameObject(std::string("Stray_") + layer);
    body->SetLayer(game->engine().layers().NameToLayer(layer));
    body->transform().SetPosition({937.0f, 1.0f, -2.25f});
    body->AddComponent<engine::Rigidbody>();
    body->AddComponent<engine::BoxCollider>()->SetSize({1.8f, 1.4f, 4.2f});
  }
  game->Step(90);
  EXPECT_FALSE(game->engine().scenes().GetSceneByBuildIndex(CITY_B).IsValid()) << "a stray body loaded City_B";
  // The player car dropped at the same place loads it.
  car->GetComponent<engine::Rigidbody>()->SetVelocity(engine::Vec3(0.0f));
  car->transform().SetPosition({937.0f, 1.0f, 2.25f});
  EXPECT_TRUE(game->StepUntil([&] { return Loaded(CITY_B); }, 600));
}

TEST_F(ZoneStreamingTest, LifeguardPutsAFallenCarBackAtTheSpawnPoint) {
  engine::GameObject* spawn = loader->GetCurrentSpawnPoint();
  ASSERT_NE(spawn, nullptr) << "City_A's InfoZone gives the spawn point";
  const engine::Vec3 spawnAt = spawn->transform().position();
  // Dropped into the void beside the city: the car falls on its own from there.
  auto* body = car->GetComponent<engine::Rigidbody>();
  body->SetVelocity(engine::Vec3(0.0f));
  car->transform().SetPosition({-900.0f, -20.0f, -650.0f});
  ASSERT_TRUE(game->StepUntil([&] { return glm::distance(At(), spawnAt) < 3.0f; }, 120)) << "the car is at y " << At().y;
  game->Step(60);
  EXPECT_LT(glm::distance(At(), spawnAt), 3.0f) << "the car stays at the spawn point on the road";
  EXPECT_GT(At().y, -1.0f);
}

}  // namespace
}  // namespace tarmac::e2e
