// The player car loader: creation, the one-frame set-up and announcement, the start
// points and the reset at the current zone's spawn point.
#include <fstream>
#include <vector>

#include "app/config_scenario_loader.h"
#include "app/info_zone.h"
#include "app/manager_scenario_loader.h"
#include "drive_fixture.h"
#include "platform/core/component_registration.h"
#include "platform/core/worker_pool.h"

namespace tarmac::drive_test {
namespace {

// Tests of the player car loader in the world that DriveFixture builds. InstantiatePlayerCar makes
// and places the car within the call, while its name, the camera aim and the announcement follow
// one frame later, so the tests check once before and once after a step. Handlers added to
// OnPlayerCarLoaded record what is announced. The reset tests further down build on the same
// fixture with a scenario loader and zone spawn points.
class ManagerCarLoaderTest : public DriveFixture {
 protected:
  void SetUp() override { World(false); }
};

// Two ways to have no template, an empty path and a path to a file that does not exist, each
// return false and log their own error exactly once.
TEST_F(ManagerCarLoaderTest, MissingTemplateLogsAndMakesNoCar) {
  config->playerCarTemplate.path.clear();
  int announced = 0;
  loader->OnPlayerCarLoaded.Add([&](GameObject*) { ++announced; });
  EXPECT_FALSE(loader->InstantiatePlayerCar({0, 0, 0}, {0, 0, 0}));
  EXPECT_EQ(t.log.CountExact(Manager_CarLoader::ERROR_NO_TEMPLATE), 1);
  config->playerCarTemplate.path = "templates/no_such_car.json";
  EXPECT_FALSE(loader->InstantiatePlayerCar({0, 0, 0}, {0, 0, 0}));
  EXPECT_EQ(t.log.CountExact(Manager_CarLoader::ERROR_COPY_FAILED), 1);
  // An announcement comes one frame after creation, so two steps give a wrongly started one time
  // to show up.
  Step(2);
  EXPECT_EQ(announced, 0);
  EXPECT_EQ(loader->playerCar(), nullptr);
}

TEST_F(ManagerCarLoaderTest, OneFrameLaterTheCarIsNamedAimedAtAndAnnounced) {
  std::vector<GameObject*> announced;
  loader->OnPlayerCarLoaded.Add([&](GameObject* car) {
    announced.push_back(car);
    EXPECT_EQ(camera->transform().parent(), nullptr);  // parented only after the handlers
  });
  // The controller places the camera after every frame; off, only the parenting could move it.
  cameraController->SetEnabled(false);
  // Taken before the car exists. The last check compares against it to prove that parenting keeps
  // the camera's world position, although the new parent stands at (3, 0.05, 4) turned by 90
  // degrees.
  const Vec3 cameraAt = camera->transform().position();
  ASSERT_TRUE(loader->InstantiatePlayerCar({3, 0.05f, 4}, {0, 90, 0}));
  GameObject* car = loader->playerCar();
  ASSERT_NE(car, nullptr);
  EXPECT_NEAR(car->transform().position().x, 3.0f, 1e-4f);
  EXPECT_NEAR(engine::HeadingDeg(car->transform().forward()), 90.0f, 1e-3f);
  EXPECT_EQ(car->transform().parent(), nullptr);
  // The delayed set-up has not run yet, so the car still carries the name it was created with.
  EXPECT_NE(car->name(), Manager_CarLoader::PLAYER_CAR_NAME);
  EXPECT_TRUE(announced.empty());

  Step();
  EXPECT_EQ(car->name(), "PlayerCar");
  ASSERT_EQ(announced.size(), 1u);
  EXPECT_EQ(announced[0], car);
  // The camera gets two different references: it looks at the centre of mass held by CarStatus,
  // and takes its fixed position from the car object itself.
  EXPECT_EQ(cameraController->target.Get(), On<CarStatus>(car)->CoM.Get());
  EXPECT_EQ(cameraController->targetFixedPosition.Get(), car);
  EXPECT_EQ(camera->transform().parent(), &car->transform());
  EXPECT_LT(glm::distance(camera->transform().position(), cameraAt), 1e-3f);
}

// With the handler list empty the car is still named and aimed at, but the camera gets no parent.
TEST_F(ManagerCarLoaderTest, WithNoHandlerTheCameraStaysUnparented) {
  // The fixture's Manager_Drive listens; take it out of the way.
  loader->OnPlayerCarLoaded.Clear();
  GameObject* car = SpawnCar();
  EXPECT_EQ(car->name(), "PlayerCar");
  EXPECT_EQ(cameraController->targetFixedPosition.Get(), car);
  EXPECT_EQ(camera->transform().parent(), nullptr);
}

// Each call brings its own announcement a frame later, and both report the car the loader holds at
// that time. Two calls in one frame therefore announce the second car twice and the first one
// never.
TEST_F(ManagerCarLoaderTest, TwoCarsInOneFrameAnnounceTheSecondTwice) {
  std::vector<GameObject*> announced;
  loader->OnPlayerCarLoaded.Add([&](GameObject* car) { announced.push_back(car); });
  ASSERT_TRUE(loader->InstantiatePlayerCar({0, 0.05f, 0}, {0, 0, 0}));
  // The loader drops its pointer to this car on the next call. A Ref can still tell whether the
  // object was destroyed, which a raw pointer could not.
  engine::Ref<GameObject> first(loader->playerCar());
  ASSERT_TRUE(loader->InstantiatePlayerCar({10, 0.05f, 0}, {0, 0, 0}));
  GameObject* second = loader->playerCar();
  Step();
  ASSERT_EQ(announced.size(), 2u);
  EXPECT_EQ(announced[0], second);
  EXPECT_EQ(announced[1], second);
  EXPECT_TRUE(first);  // forgotten, not destroyed
  loader->DestroyPlayerCar();
  EXPECT_EQ(loader->playerCar(), nullptr);
  EXPECT_EQ(t->Find("PlayerCar"), nullptr);  // gone at once, not at the frame's end
  // The first car was no longer the loader's when the set-up ran, so it was never renamed.
  EXPECT_EQ(first->name(), "TestCar");
}

TEST_F(ManagerCarLoaderTest, StartPointOutsideCheckpointModeComesFromTheConfiguration) {
  config->carPostitionInitialSpawnPoint = {7, 0.05f, -2};
  config->carEulerRotationInitialSpawnPoint = {0, 180, 0};
  ASSERT_TRUE(loader->InstantiatePlayerCarAtStartPoint());
  GameObject* car = loader->playerCar();
  EXPECT_NEAR(car->transform().position().x, 7.0f, 1e-4f);
  // A half turn may come out as 180 or as -180 degrees, so only the size is compared.
  EXPECT_NEAR(std::fabs(engine::HeadingDeg(car->transform().forward())), 180.0f, 1e-3f);
}

// Adds the scenario loader and its configuration to the existing Managers object, then spawns a
// car and lets half a second pass before a test measures positions.
class CarLoaderResetTest : public ManagerCarLoaderTest {
 protected:
  void SetUp() override {
    ManagerCarLoaderTest::SetUp();
    GameObject* m = t->Find("Managers");
    m->AddComponent<Config_ScenarioLoader>();
    scenario = m->AddComponent<Manager_ScenarioLoader>();
    car = SpawnCar();
    Seconds(0.5);
  }
  // The tagged point is made first and a frame passes after InfoZone is added, so both are in
  // place before a test asks for a reset. The 75 degree heading would show up if a reset copied
  // it.
  void Zone(Vec3 spawnAt) {
    GameObject* point = t.Create("ZoneSpawn");
    point->SetTag(InfoZone::SPAWN_POINT_TAG);
    point->transform().SetPositionAndRotation(spawnAt, engine::EulerToQuat({0, 75, 0}));
    t.Create("Zone")->AddComponent<InfoZone>();
    Step();
  }
  Manager_ScenarioLoader* scenario = nullptr;
  GameObject* car = nullptr;
};

TEST_F(CarLoaderResetTest, AtTheSpawnPointAtOnceUprightFacingForwardAndAtRest) {
  Zone({20, 1, 30});
  auto* body = On<engine::Rigidbody>(car);
  // Nearly upside down, turned, moving and spinning, so each part of the reset has something to
  // undo.
  car->transform().SetEulerAngles({0, 130, 170});
  body->SetVelocity({5, 0, 5});
  body->SetAngularVelocity({1, 2, 3});
  // No step follows, so the checks below hold only if the whole reset happens inside this call.
  loader->ResetCarAtCurrentSpawnPoint();
  EXPECT_LT(glm::distance(car->transform().position(), Vec3(20, 1, 30)), 1e-4f);
  EXPECT_LT(glm::distance(car->transform().forward(), Vec3(0, 0, 1)), 1e-4f);  // not the point's heading
  EXPECT_LT(glm::length(body->velocity()), 1e-4f);
  EXPECT_LT(glm::length(body->angularVelocity()), 1e-4f);
}

TEST_F(CarLoaderResetTest, WithoutASpawnPointTheLastZoneIsLoadedAgainAndTheCarMovedTwoFramesAfter) {
  // A build list whose City_A scene holds the zone's information and its spawn point.
  t->registry().Register<InfoZone>("InfoZone");
  std::vector<std::string> scenes;
  // Five empty scenes fill indexes 0 to 4, which puts City_A at index 5, where the default
  // configuration expects it.
  for (int i = 0; i < 5; ++i) {
    scenes.push_back((dir / ("scene" + std::to_string(i) + ".json")).string());
    std::ofstream(scenes.back()) << R"({"objects": []})";
  }
  scenes.push_back((dir / "City_A.json").string());
  std::ofstream(scenes.back()) << R"({"objects": [{"name": "InfoZone", "components": [{"type": "InfoZone"}]},
      {"name": "SpawnPoint", "tag": "SpawnPoint", "transform": {"position": [-40, 0.5, 12]}}]})";
  t->scenes().SetBuildList(scenes);
  // Without a spawn point the reset picks the zone to load from this value.
  scenario->lastZoneLoaded = Config_ScenarioLoader::Zones::City_A;

  loader->ResetCarAtCurrentSpawnPoint();
  const Vec3 target(-40, 0.5f, 12);
  int frames = 0;
  // Waiting for the workers before each step keeps background loading from using up the 300
  // frames. Until the spawn point turns up, the car must not have moved.
  while (!scenario->GetCurrentSpawnPoint() && frames < 300) {
    EXPECT_GT(glm::distance(car->transform().position(), target), 1.0f);
    t->workers().WaitIdle();
    Step();
    ++frames;
  }
  ASSERT_TRUE(scenario->GetSceneFromIndex(5).isLoaded());
  ASSERT_NE(scenario->GetCurrentSpawnPoint(), nullptr);
  // The point is known now, but the move is still to come.
  EXPECT_GT(glm::distance(car->transform().position(), target), 1.0f);
  Step(2);
  EXPECT_LT(glm::distance(car->transform().position(), target), 0.05f);
}

TEST_F(CarLoaderResetTest, WithoutASpawnPointTheCarWaitsAndStays) {
  const Vec3 at = car->transform().position();
  loader->ResetCarAtCurrentSpawnPoint();
  EXPECT_LT(glm::distance(car->transform().position(), at), 1e-3f);
  // Five frames give a repeated message or a late move time to show. The wider 0.05 tolerance
  // leaves room for small physics movement.
  Step(5);
  // No zone scene in this test's build list: nothing loads, nothing moves.
  EXPECT_EQ(t.log.CountContaining("no spawn point"), 1);
  EXPECT_LT(glm::distance(car->transform().position(), at), 0.05f);
}

}  // namespace
}  // namespace tarmac::drive_test
