// Traffic mode from the menu's buttons, headless on the real scene list: the set-up puts
// the traffic spawner on the player's car, traffic cars fill the lanes around it and keep
// driving while the player drives; free mode has no traffic system at all.
#include <gtest/gtest.h>

#include <memory>

#include "app/manager_scenario_loader.h"
#include "platform/traffic/traffic_car.h"
#include "platform/traffic/traffic_manager.h"
#include "platform/traffic/traffic_spawner.h"
#include "scripted_game.h"
#include "vehicle/gui_drive.h"
#include "vehicle/manager_car_loader.h"
#include "vehicle/manager_drive.h"

namespace tarmac::e2e {
namespace {

constexpr int MENU_SCENE = 1;

float Flat(engine::Vec3 a, engine::Vec3 b) { return glm::length(engine::Vec2(a.x - b.x, a.z - b.z)); }

class TrafficModeE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    game = std::make_unique<ScriptedGame>(dir.path(), ScriptedGame::Options{.consentGiven = true, .physics = true});
    ASSERT_TRUE(game->WaitForScene(MENU_SCENE));
  }
  // The menu's drive button, then a mode button, until the HUD shows the new car.
  void StartMode(const char* button) {
    ASSERT_TRUE(game->DriveFromMenu(button));
    ASSERT_TRUE(game->StepUntil([&] { return Hud() && Hud()->isCarReady; }, 3000));
    car = Manager_CarLoader::instance()->playerCar();
    ASSERT_NE(car, nullptr);
  }
  static GUI_Drive* Hud() {
    Manager_Drive* drive = Manager_Drive::instance();
    return drive ? drive->guiDrive.Get() : nullptr;
  }

  TempDataDir dir;
  std::unique_ptr<ScriptedGame> game;
  engine::GameObject* car = nullptr;
};

TEST_F(TrafficModeE2E, TrafficCarsDriveInTheirLanesAroundThePlayersCar) {
  StartMode("BtTrafficMode");
  ASSERT_TRUE(Manager_ScenarioLoader::instance()->isTrafficActivated());
  auto* spawner = game->engine().FindObjectOfType<engine::TrafficSpawner>();
  ASSERT_NE(spawner, nullptr) << "the set-up copies the spawner template";
  EXPECT_EQ(spawner->transform().parent(), &car->transform()) << "the spawner rides on the player's car";
  EXPECT_TRUE(spawner->initialized());
  auto* manager = game->engine().FindObjectOfType<engine::TrafficManager>();
  ASSERT_NE(manager, nullptr);
  EXPECT_GE(manager->activeCount(), 20) << "the first fill comes behind the loading screen";

  // Drive up the street for a while, then brake, and look at the traffic around the car.
  const engine::Vec3 start = car->transform().position();
  game->Play("0 press BtGas\n+6 release BtGas\n+4 press BtBrake\n+3 release BtBrake\n", 0);
  const engine::Vec3 at = car->transform().position();
  EXPECT_GT(Flat(at, start), 30.0f) << "the player's car drove off";
  int onLane = 0, moving = 0, total = 0;
  for (const auto& ref : manager->activeCars()) {
    const engine::TrafficCar* c = ref.Get();
    ASSERT_NE(c, nullptr);
    ++total;
    const engine::Vec3 p = c->transform().position();
    EXPECT_LT(Flat(p, at), spawner->despawnRadius + 20.0f) << "traffic stays around the player";
    if (c->crashed || !c->graph) continue;
    if (c->graph->FindNearest(p).offset < 1.5f) ++onLane;
    if (c->speed > 1.0f) ++moving;
  }
  EXPECT_GE(total, 20);
  EXPECT_GE(onLane, total * 9 / 10) << "nearly every car follows its lane";
  EXPECT_GE(moving, total / 3) << "traffic drives, it is not parked";
  // Traffic moved on while the player drove: cars cover ground, not just sit still.
  std::vector<std::pair<engine::Ref<engine::TrafficCar>, engine::Vec3>> before;
  for (const auto& ref : manager->activeCars()) before.emplace_back(ref, ref->transform().position());
  game->Step(60 * 5);
  int travelled = 0;
  for (auto& [ref, p] : before)
    if (ref && !ref->crashed && Flat(ref->transform().position(), p) > 20.0f) ++travelled;
  EXPECT_GE(travelled, static_cast<int>(before.size()) / 3);
  EXPECT_EQ(game->log().Count(engine::LogLevel::Error), 0);
}

TEST_F(TrafficModeE2E, FreeModeHasNoTrafficSystem) {
  StartMode("BtFreeMode");
  EXPECT_FALSE(Manager_ScenarioLoader::instance()->isTrafficActivated());
  game->Play("0 press BtGas\n+3 release BtGas\n", 0);
  EXPECT_EQ(game->engine().FindObjectOfType<engine::TrafficManager>(), nullptr)
      << "the set-up removes the traffic system's manager object";
  EXPECT_EQ(game->engine().FindObjectOfType<engine::TrafficSpawner>(), nullptr);
  EXPECT_TRUE(game->engine().FindObjectsOfType<engine::TrafficCar>().empty());
  EXPECT_EQ(game->log().Count(engine::LogLevel::Error), 0);
}

}  // namespace
}  // namespace tarmac::e2e
