// The scene flow and the game set-up on a scene list made by code.
#include <gtest/gtest.h>

#include "ads/manager_ads.h"
#include "platform/traffic/traffic_spawner.h"
#include "app/zone_lods_loader.h"
#include "menus/manager_game_menu.h"
#include "menus/manager_workshop.h"
#include "platform/audio/audio_listener.h"
#include "scene_flow_fixture.h"
#include "vehicle/config_car_loader.h"
#include "vehicle/manager_car_loader.h"

namespace tarmac::testing {
namespace {

using GameMode = Manager_ScenarioLoader::GameMode;
using Zones = Config_ScenarioLoader::Zones;
using Strings = std::vector<std::string>;

// Checks the two-way mapping between zones and scene indexes, the base of the scene flow tests
// that follow. Those start from the SceneFlowFixture, load a mode and step until the set-up has
// ended, then compare the recorded events, the loaded scenes and the car. In the events "start N"
// means that the load of scene N was announced, and "end" that the set-up is complete.
TEST(ConfigScenarioLoaderTest, ZonesAndScenesMapBothWays) {
  engine::testing::TestEngine t;
  auto* c = t.Create("Loader")->AddComponent<Config_ScenarioLoader>();
  c->cityBSceneIndex = 16;  // a scene list other than the default
  struct Case {
    Zones zone;
    SceneIndex index;
  };
  // City_A and Forest keep their default indexes 5 and 7, while City_B follows the changed field
  // to 16, so the mapping reads the fields and not fixed numbers.
  for (Case k : {Case{Zones::City_A, 5}, Case{Zones::City_B, 16}, Case{Zones::Forest, 7}}) {
    EXPECT_EQ(c->ZoneToSceneIndex(k.zone), k.index) << ZoneName(k.zone);
    EXPECT_EQ(c->SceneIndexToZone(k.index), k.zone) << k.index;
  }
  EXPECT_EQ(c->ZoneToSceneIndex(Zones::None), -1);
  EXPECT_EQ(c->ZoneToSceneIndex(static_cast<Zones>(9)), -1);
  // 6 is City_B's usual index. It maps to None here because City_B was moved to 16 above.
  for (SceneIndex other : {-1, 0, 4, 6, 8, 99}) EXPECT_EQ(c->SceneIndexToZone(other), Zones::None) << other;
  c->forestSceneIndex = 5;  // two zones on one scene: the first in the fixed order wins
  EXPECT_EQ(c->SceneIndexToZone(5), Zones::City_A);
  // The index is derived from the zone: Forest was just moved to scene 5, so 5 comes out and not
  // the default 7.
  c->spawnZone = Zones::Forest;
  EXPECT_EQ(c->spawnZoneIndex(), 5);
}

class ScenarioLoaderTest : public SceneFlowFixture {
 protected:
  // LoadGame and the whole set-up.
  void PlayMode(GameMode mode) {
    loader().LoadGame(mode);
    // Only the newest event counts, so an "end" from an earlier set-up no longer matches once a
    // new "start" has been added after it.
    ASSERT_TRUE(StepUntil([&] { return !events.empty() && events.back() == "end"; })) << "no end of the set-up";
  }
};

TEST_F(ScenarioLoaderTest, EachModeBuildsItsWorld) {
  struct Case {
    GameMode mode;
    // The shared world scene and the checkpoint course appear among the loaded scenes but raise no
    // event. Only the game scene and the zone are announced.
    Strings events;
    std::vector<int> scenes;
    bool traffic, checkpoint;
    engine::Vec3 carAt;
  };
  const Case cases[] = {
      {GameMode::Free, {"start 4", "start 5", "end"}, {GAME, WORLD, CITY_A}, false, false, START_POINT},
      {GameMode::Traffic, {"start 4", "start 5", "end"}, {GAME, WORLD, CITY_A}, true, false, START_POINT},
      {GameMode::Checkpoint, {"start 4", "start 6", "end"}, {GAME, WORLD, CITY_B, COURSE}, false, true,
       CHECKPOINT_START},
  };
  Start();
  // The modes run one after another in the same engine, so each must also undo the one before.
  // After Traffic, for example, Checkpoint has to clear the traffic flag and leave no
  // TrafficSystem behind.
  for (const Case& c : cases) {
    SCOPED_TRACE(GameModeName(c.mode));
    events.clear();
    // Paused on purpose, so that the check below can see LoadGame lift it.
    engine::AudioListener::SetPause(t.engine(), true);
    // The counter keeps growing over the three modes, so only the difference of one is checked.
    int adsBefore = Manager_Ads::instance()->initializeAdsOnGameCalls;
    PlayMode(c.mode);
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(LoadedScenes(), c.scenes);
    EXPECT_EQ(loader().currentGameMode, c.mode);
    EXPECT_EQ(loader().isTrafficActivated(), c.traffic);
    EXPECT_EQ(loader().isCheckPointModeActivated(), c.checkpoint);
    EXPECT_EQ(loader().lastZoneLoaded, c.checkpoint ? Zones::City_B : Zones::City_A);
    EXPECT_EQ(Manager_Ads::instance()->initializeAdsOnGameCalls, adsBefore + 1);
    EXPECT_FALSE(engine::AudioListener::pause(t.engine())) << "LoadGame lifts the audio pause";

    engine::GameObject* car = Manager_CarLoader::instance()->playerCar();
    ASSERT_NE(car, nullptr);
    // The car belongs to the game scene and not to a zone, so unloading a zone would not take it
    // along.
    EXPECT_EQ(car->scene().buildIndex(), GAME);
    EXPECT_LT(glm::distance(car->transform().position(), c.carAt), 1e-4f);
    // Traffic: a started spawner on the car at its origin; otherwise no traffic system at all.
    auto spawners = t->FindObjectsOfType<engine::TrafficSpawner>();
    EXPECT_EQ(t->Find("TrafficSystem") != nullptr, c.traffic);
    ASSERT_EQ(spawners.size(), c.traffic ? 1u : 0u);
    if (c.traffic) {
      EXPECT_TRUE(spawners[0]->initialized());
      // As a child of the car at local position zero, the spawner travels with it.
      EXPECT_EQ(spawners[0]->transform().parent(), &car->transform());
      EXPECT_LT(glm::length(spawners[0]->transform().localPosition()), 1e-5f);
    }
  }
}

TEST_F(ScenarioLoaderTest, LoadGameNoneKeepsFlagsAndStillLoadsTheGame) {
  Start();
  // Sets the checkpoint flag that the second load must find unchanged. LoadGame(None) sets the
  // mode but touches neither flag, so City_B, scene 6, is picked once more.
  PlayMode(GameMode::Checkpoint);
  events.clear();
  PlayMode(GameMode::None);
  EXPECT_EQ(loader().currentGameMode, GameMode::None);
  EXPECT_TRUE(loader().isCheckPointModeActivated());
  EXPECT_FALSE(loader().isTrafficActivated());
  EXPECT_EQ(events, (Strings{"start 4", "start 6", "end"})) << "the flags, not the mode, pick the zone";
}

TEST_F(ScenarioLoaderTest, PlainMenuLoadRaisesNothingAndLeavesFlags) {
  Start();
  PlayMode(GameMode::Traffic);
  events.clear();
  // The plain load bypasses the asynchronous path: no event is raised and no load counts as
  // running. The mode drops to None before any frame has passed, while the traffic flag stays as
  // it was.
  loader().LoadMenuScene(false);
  EXPECT_EQ(loader().currentGameMode, GameMode::None);
  t.Step();
  EXPECT_EQ(LoadedScenes(), (std::vector<int>{MENU})) << "a plain load is there after one frame";
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(loader().isAsyncLoadRunning());
  EXPECT_TRUE(loader().isTrafficActivated());
}

TEST_F(ScenarioLoaderTest, AsynchronousMenuLoadIsAnnouncedAndFollowed) {
  Start();
  // A mode other than None, so that the reset by the menu load can be seen.
  loader().currentGameMode = GameMode::Free;
  loader().LoadMenuScene(true);
  EXPECT_EQ(events, (Strings{"start 1"}));
  EXPECT_EQ(loader().currentGameMode, GameMode::None);
  EXPECT_TRUE(loader().isAsyncLoadRunning());
  // A copy of the handle, so that the wait below does not depend on the loader keeping it.
  auto op = loader().loadingOperation;
  ASSERT_TRUE(op);
  ASSERT_TRUE(StepUntil([&] { return op->isDone(); }));
  // The loader follows the load in a routine of its own, which gets two frames to notice the end
  // and clear its running state. The progress then stays at 1.
  t.Step(2);
  EXPECT_FALSE(loader().isAsyncLoadRunning());
  EXPECT_FLOAT_EQ(loader().loadingProgressValue(), 1.0f);
  EXPECT_EQ(LoadedScenes(), (std::vector<int>{MENU}));
}

TEST_F(ScenarioLoaderTest, SceneIndexWithoutASceneGivesNoHandle) {
  Start();
  loader().LoadMenuScene(true);
  // Kept because the refused loads below replace the loader's handle with null, and the menu load
  // could not be followed otherwise.
  auto menuLoad = loader().loadingOperation;
  for (int index : {-1, 9, 1000}) {
    events.clear();
    EXPECT_EQ(loader().LoadSceneAsync(index, engine::LoadSceneMode::Additive), nullptr) << index;
    EXPECT_TRUE(events.empty()) << index;
    EXPECT_EQ(loader().loadingOperation, nullptr) << "the refused load is the newest one";
  }
  EXPECT_FALSE(loader().GetSceneFromIndex(9).IsValid());
  EXPECT_FALSE(loader().GetSceneFromIndex(9).isLoaded());
  // The menu load itself goes on; the progress routines see no load running.
  ASSERT_TRUE(StepUntil([&] { return menuLoad->isDone(); }));
  t.Step();
  EXPECT_FALSE(loader().isAsyncLoadRunning());
  EXPECT_TRUE(Loaded(MENU));
}

TEST_F(ScenarioLoaderTest, SpawnZoneNoneLoadsNoZoneButFinishesTheSetUp) {
  Start();
  // None has no scene index, so the zone step is passed over while the rest of the set-up, the car
  // included, still runs.
  loader().configuration()->spawnZone = Zones::None;
  PlayMode(GameMode::Free);
  EXPECT_EQ(events, (Strings{"start 4", "end"}));
  EXPECT_EQ(LoadedScenes(), (std::vector<int>{GAME, WORLD}));
  EXPECT_EQ(loader().lastZoneLoaded, Zones::None);
  EXPECT_NE(Manager_CarLoader::instance()->playerCar(), nullptr) << "the car is made all the same";
}

TEST_F(ScenarioLoaderTest, ZoneRoutinesLoadOnceAndTellTheLodSwitcher) {
  Start();
  PlayMode(GameMode::Free);
  auto* lods = t->FindObjectOfType<ZoneLODsLoader>();
  ASSERT_NE(lods, nullptr);
  // Handed over by hand, so that the zone routine has a switcher to tell.
  loader().zoneLODsLoader = lods;
  events.clear();
  // Already there: ends at once, nothing loads.
  loader().StartRoutine(loader().LoadZoneWithRoutine(CITY_A));
  EXPECT_TRUE(events.empty());
  // Asked twice while the first load runs: one copy of the scene.
  loader().StartRoutine(loader().LoadZoneWithRoutine(FOREST));
  loader().StartRoutine(loader().LoadZoneWithRoutine(FOREST));
  // The event is there without a step, so the first routine got as far as starting the load inside
  // StartRoutine, and the second one saw that load and started none.
  EXPECT_EQ(events, (Strings{"start 7"}));
  // The switcher is given the scene index, here 7, while lastZoneLoaded holds the zone itself.
  ASSERT_TRUE(StepUntil([&] { return lods->lastLoadedZone == FOREST; }));
  EXPECT_EQ(loader().lastZoneLoaded, Zones::Forest);
  // Three more frames give a second copy of the scene time to appear before the count.
  t.Step(3);
  int forests = 0;
  for (int i : LoadedScenes()) forests += i == FOREST;
  EXPECT_EQ(forests, 1);
}

TEST_F(ScenarioLoaderTest, TrafficWithoutACarIsSkippedAndTheSetUpEnds) {
  Start();
  // A broken car template: the car loader reports it and makes no car.
  t->FindObjectOfType<Config_CarLoader>()->playerCarTemplate.path.clear();
  // Traffic mode wants to hang the spawner on the car. With no car it must log and carry on, or
  // the "end" that PlayMode waits for would never come.
  PlayMode(GameMode::Traffic);
  EXPECT_EQ(Manager_CarLoader::instance()->playerCar(), nullptr);
  EXPECT_TRUE(t.log.Contains("No player car to carry the traffic spawner"));
  EXPECT_TRUE(t->FindObjectsOfType<engine::TrafficSpawner>().empty());
  EXPECT_EQ(events.back(), "end");
}

TEST_F(ScenarioLoaderTest, ReturnFromTheWorkshopRebuildsTheLastZoneAtTheReturnPoint) {
  Start();
  PlayMode(GameMode::Checkpoint);
  // Differs from the City_B that checkpoint mode would choose, so the events can show which of the
  // two was used.
  loader().lastZoneLoaded = Zones::Forest;  // the car had driven on into the forest
  loader().lastCheckpointActive = 3;
  loader().LoadWorkshopScene();
  t.Step();
  ASSERT_EQ(LoadedScenes(), (std::vector<int>{WORKSHOP}));

  Manager_Workshop::instance()->carSpawnPoint2GamePosition = {1, 2, 3};
  Manager_Workshop::instance()->carSpawnPoint2GameRotation = {0, 45, 0};
  // With this flag set, the load takes the last zone and the workshop's return pose instead of the
  // checkpoint mode's own zone and start.
  loader().isLoadingGameFromWorkshop = true;
  events.clear();
  // The flag must still be set in the frame after the course scene has loaded.
  bool setAfterCourse = false;
  int courseFrame = -1, frame = 0;
  loader().LoadGame(loader().currentGameMode);
  // The condition doubles as a probe that counts its own calls. If the course is first seen loaded
  // at call 12, the flag is read at call 13, and -1 means not seen yet.
  ASSERT_TRUE(StepUntil([&] {
    ++frame;
    if (courseFrame < 0 && Loaded(COURSE)) courseFrame = frame;
    if (courseFrame >= 0 && frame == courseFrame + 1) setAfterCourse = loader().isLoadingGameFromWorkshop;
    return !events.empty() && events.back() == "end";
  }));
  EXPECT_TRUE(setAfterCourse);
  EXPECT_FALSE(loader().isLoadingGameFromWorkshop);
  EXPECT_EQ(events, (Strings{"start 4", "start 7", "end"})) << "the last zone, not City_B";
  EXPECT_EQ(LoadedScenes(), (std::vector<int>{GAME, WORLD, FOREST, COURSE}));
  engine::GameObject* car = Manager_CarLoader::instance()->playerCar();
  ASSERT_NE(car, nullptr);
  EXPECT_LT(glm::distance(car->transform().position(), engine::Vec3(1, 2, 3)), 1e-4f);
  EXPECT_NEAR(car->transform().eulerAngles().y, 45.0f, 1e-3f);
  // The checkpoint reached before the visit must survive the rebuild.
  EXPECT_EQ(loader().lastCheckpointActive, 3);
}

TEST_F(ScenarioLoaderTest, GameSceneLoadedByIndexIsSetUpToo) {
  Start();
  // No LoadGame call here. The loader reacts to the game scene itself, so a direct load is set up
  // and even announced like its own.
  t->scenes().LoadScene(GAME);  // as the pause menu's exit and a direct load do
  ASSERT_TRUE(StepUntil([&] { return !events.empty() && events.back() == "end"; }));
  EXPECT_EQ(events, (Strings{"start 4", "start 5", "end"}));
  // An additive load of the game scene is not a scene change: no second set-up.
  events.clear();
  t->scenes().LoadScene(GAME, engine::LoadSceneMode::Additive);
  // Ten frames for an unwanted second set-up to raise its first event.
  t.Step(10);
  EXPECT_TRUE(events.empty());
}

TEST_F(ScenarioLoaderTest, DestroyedLoaderStopsItsRoutines) {
  Start();
  loader().LoadGame(GameMode::Free);
  // Three frames leave the set-up still under way, with routines to be stopped.
  t.Step(3);
  // Turns false once the loader is destroyed, so it can be checked after the object is gone.
  engine::Ref<Manager_ScenarioLoader> l(&loader());
  // Added only now and with its own text, so it records nothing but an end reached after this
  // point.
  l->OnGameSceneLoaded.Add([this] { events.push_back("late end"); });
  t->Destroy(l->gameObject());
  // Plenty of frames for a surviving routine to finish the set-up and call the handler.
  t.Step(60);
  EXPECT_FALSE(l);
  EXPECT_EQ(std::count(events.begin(), events.end(), "late end"), 0);
}

}  // namespace
}  // namespace tarmac::testing
