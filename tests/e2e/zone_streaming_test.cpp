// Zone streaming in the running game, headless: the car is carried to the world's trigger
// volumes and the volume is given the physics report of its entry; the next zone loads and
// its stand-in hides, the wait volume holds the game while a load runs, and the lifeguard
// puts a fallen car back at the zone's spawn point.
#include <gtest/gtest.h>

#include <memory>

#include "app/gui_scenario_loader.h"
#include "app/zone_lods_loader.h"
#include "app/manager_scenario_loader.h"
#include "app/zone_trigger.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "scripted_game.h"
#include "vehicle/manager_car_loader.h"

namespace tarmac::e2e {
namespace {

constexpr int GAME_SCENE = 2;
constexpr int CITY_A = 5;
constexpr int CITY_B = 6;
// Inside the west walls of City_B's load ring and of its loading-wait ring
// (persistent_world.json), well away from every other ring.
const engine::Vec3 CITY_B_LOAD_WALL{937.0f, 2.0f, 0.0f};
const engine::Vec3 CITY_B_WAIT_WALL{1047.0f, 2.0f, 0.0f};

class ZoneStreamingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game = std::make_unique<ScriptedGame>(dir.path(), ScriptedGame::Options{.consentGiven = true});
    ASSERT_TRUE(game->WaitForScene(1));
    game->Step(2);
    game->Play("0 click BtDrive\n+0.2 click BtFreeMode\n", 0);
    ASSERT_TRUE(game->WaitForScene(GAME_SCENE));
    loader = Manager_ScenarioLoader::instance();
    bool done = false;
    loader->OnGameSceneLoaded.Add([&done] { done = true; }, this);
    ASSERT_TRUE(game->StepUntil([&] { return done; }, 3000)) << "the game set-up never ended";
    loader->OnGameSceneLoaded.RemoveOwner(this);
    game->Step(3);
    ASSERT_NE(loader->zoneLODsLoader.Get(), nullptr) << "the persistent world registers its stand-ins";
    ASSERT_NE(loader->gui.Get(), nullptr) << "the game scene registers its wait panel";
    car = Manager_CarLoader::instance()->playerCar();
    ASSERT_NE(car, nullptr);
  }

  void Teleport(engine::Vec3 position) {
    if (auto* body = car->GetComponent<engine::Rigidbody>()) {
      body->SetVelocity(engine::Vec3(0.0f));
      body->SetAngularVelocity(engine::Vec3(0.0f));
    }
    car->transform().SetPosition(position);
  }
  bool Loaded(int index) { return loader->GetSceneFromIndex(index).isLoaded(); }
  // Stand-ins may be hidden, which the name search skips: go through the loader's list.
  bool StandInShown(int sceneIndex) {
    for (auto& lod : loader->zoneLODsLoader->zoneLODs)
      if (lod && lod->sceneIndex == sceneIndex) return lod->gameObject()->activeSelf();
    ADD_FAILURE() << "no stand-in for scene " << sceneIndex;
    return false;
  }
  // The report the physics world gives when the car's collider enters a trigger volume of
  // the persistent world (the trigger does not look at which collider it is).
  void EnterVolume(const std::string& name) {
    engine::GameObject* volume = game->Find(name);
    ASSERT_NE(volume, nullptr) << name;
    auto* collider = car->GetComponentInChildren<engine::Collider>();
    ASSERT_NE(collider, nullptr);
    volume->GetComponent<ZoneTrigger>()->OnTriggerEnter(*collider);
  }
  bool WaitPanelShown() { return loader->gui->pnWaitZoneLoad->activeSelf(); }

  TempDataDir dir;
  std::unique_ptr<ScriptedGame> game;
  Manager_ScenarioLoader* loader = nullptr;
  engine::GameObject* car = nullptr;
};

TEST_F(ZoneStreamingTest, StartZoneIsLoadedWithItsStandInHidden) {
  EXPECT_TRUE(Loaded(CITY_A));
  EXPECT_FALSE(Loaded(CITY_B));
  EXPECT_FALSE(StandInShown(CITY_A));
  EXPECT_TRUE(StandInShown(CITY_B));
  EXPECT_TRUE(StandInShown(7));
}

TEST_F(ZoneStreamingTest, EnteringTheLoadVolumeLoadsTheNextZoneAndHidesItsStandIn) {
  Teleport(CITY_B_LOAD_WALL);
  EnterVolume("ZoneTrigger_City_B_Load");
  ASSERT_TRUE(game->StepUntil([&] { return Loaded(CITY_B); }, 1200)) << "City_B never loaded";
  // The load handle finishes after the city's generated content is in; a frame later the
  // stand-in goes.
  EXPECT_TRUE(game->StepUntil([&] { return !StandInShown(CITY_B); }, 1200));
  EXPECT_EQ(loader->lastZoneLoaded, Config_ScenarioLoader::Zones::City_B);
  EXPECT_FALSE(StandInShown(CITY_B));
  // Only the zone just loaded loses its stand-in, also while City_A is still there.
  EXPECT_TRUE(StandInShown(CITY_A));
  EXPECT_TRUE(Loaded(CITY_A));
}

TEST_F(ZoneStreamingTest, LeavingThroughTheUnloadVolumeRemovesTheOldZone) {
  Teleport({0.0f, 2.0f, -601.0f});  // City_A's own unload ring
  EnterVolume("ZoneTrigger_City_A_Unload");
  game->Step(1);
  EXPECT_TRUE(StandInShown(CITY_A)) << "stand-ins come up before the zone goes";
  ASSERT_TRUE(game->StepUntil([&] { return !Loaded(CITY_A); }, 600));
}

TEST_F(ZoneStreamingTest, WaitVolumeFreezesGameTimeWhileTheLoadRuns) {
  Teleport({0.0f, 2.0f, 0.0f});
  game->Step(2);
  // A wait volume with no load running does nothing.
  Teleport(CITY_B_WAIT_WALL);
  EnterVolume("ZoneTrigger_City_B_LoadingWait");
  game->Step(3);
  EXPECT_FLOAT_EQ(game->engine().time().timeScale(), 1.0f);

  Teleport({0.0f, 2.0f, 0.0f});
  game->Step(2);
  loader->LoadZone(CITY_B);
  ASSERT_TRUE(game->StepUntil([&] { return loader->isAsyncLoadRunning(); }, 60));
  Teleport(CITY_B_WAIT_WALL);
  EnterVolume("ZoneTrigger_City_B_LoadingWait");
  bool frozen = game->StepUntil([&] { return game->engine().time().timeScale() == 0.0f; }, 30);
  if (!frozen && Loaded(CITY_B)) GTEST_SKIP() << "the load finished before the car reached the wait volume";
  ASSERT_TRUE(frozen);
  EXPECT_TRUE(WaitPanelShown());
  ASSERT_TRUE(game->StepUntil([&] { return game->engine().time().timeScale() == 1.0f; }, 1200));
  EXPECT_TRUE(loader->loadingOperation->isDone());
  EXPECT_FALSE(WaitPanelShown());
}

TEST_F(ZoneStreamingTest, LifeguardPutsAFallenCarBackAtTheSpawnPoint) {
  engine::GameObject* spawn = loader->GetCurrentSpawnPoint();
  ASSERT_NE(spawn, nullptr) << "City_A's InfoZone gives the spawn point";
  engine::Vec3 spawnAt = spawn->transform().position();
  Teleport({30.0f, -40.0f, 40.0f});
  ASSERT_TRUE(game->StepUntil([&] { return car->transform().position().y > -11.4f; }, 120));
  EXPECT_LT(glm::distance(car->transform().position(), spawnAt), 3.0f);
}

}  // namespace
}  // namespace tarmac::e2e
