// Driving on the real scene list, headless, with scripted input: free mode from the
// menu, the HUD's speed in both units, braking and reversing, the camera button, the
// ABS toggle across two games, the reset lift and the repair.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "app/manager_scenario_loader.h"
#include "game_base/manager_player_settings.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_toggle.h"
#include "platform/vehicle/vehicle_damage.h"
#include "platform/vehicle/vehicle_physics.h"
#include "scripted_game.h"
#include "vehicle/car_camera_position.h"
#include "vehicle/car_status.h"
#include "game_base/converter.h"
#include "vehicle/gui_drive.h"
#include "vehicle/manager_car_loader.h"
#include "vehicle/manager_drive.h"
#include "vehicle/vehicle_varnel_input.h"

namespace tarmac::e2e {
namespace {

constexpr int MENU_SCENE = 1;

class DriveE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    game = std::make_unique<ScriptedGame>(dir.path(), ScriptedGame::Options{.consentGiven = true, .physics = true});
    ASSERT_TRUE(game->WaitForScene(MENU_SCENE));
    StartFreeMode();
  }
  // From the menu's buttons into a free drive, until the HUD shows the new car.
  void StartFreeMode() {
    ASSERT_TRUE(game->DriveFromMenu("BtFreeMode"));
    ASSERT_TRUE(game->StepUntil([&] { return Hud() && Hud()->isCarReady; }, 3000));
    car = Manager_CarLoader::instance()->playerCar();
    ASSERT_NE(car, nullptr);
    ASSERT_EQ(car->name(), "PlayerCar");
    game->Step(60);  // the car settles on its wheels
  }
  static GUI_Drive* Hud() {
    Manager_Drive* drive = Manager_Drive::instance();
    return drive ? drive->guiDrive.Get() : nullptr;
  }
  float Speed() const { return car->GetComponent<engine::VehiclePhysics>()->speed(); }
  std::string Shown(const char* what) { return game->Find(what)->GetComponent<engine::UILabel>()->text; }

  TempDataDir dir;
  std::unique_ptr<ScriptedGame> game;
  engine::GameObject* car = nullptr;
};

TEST_F(DriveE2E, GasTenSecondsShowsTheSpeedInBothUnitsThenBrakeStopsAndReverses) {
  EXPECT_EQ(Shown("LbSpeed"), "0");
  EXPECT_EQ(Shown("LbSpeedUnit"), "KMH");
  game->Play("0 press BtGas\n+10 release BtGas\n", 0);
  const float ms = Speed();
  const std::string kmh = Shown("LbSpeed");
  EXPECT_GT(ms, 20.0f);
  EXPECT_EQ(kmh, Converter::MSToStringKMH(ms, false));
  EXPECT_NE(Shown("LbGear"), "N");
  EXPECT_NE(Shown("LbGear"), "R");

  // The pause menu's unit switch: the stored unit, then the HUD's resume.
  Manager_PlayerSettings::instance()->SetUnits(Units::MPH);
  Manager_Drive::instance()->Resume();
  game->Step();
  const std::string mph = Shown("LbSpeed");
  EXPECT_EQ(Shown("LbSpeedUnit"), "MPH");
  EXPECT_EQ(Shown("LbOdometerUnit"), "MPH");
  EXPECT_NEAR(std::stof(mph), std::stof(kmh) / 1.609f, 2.0f);
  std::printf("[ drive    ] after 10 s of gas the HUD shows %s KMH (%.2f m/s), %s MPH after the switch\n", kmh.c_str(),
              ms, mph.c_str());
  ::testing::Test::RecordProperty("hud_kmh_after_10s", kmh);
  ::testing::Test::RecordProperty("hud_mph_after_10s", mph);

  // Brake to a stop; held on, the brake pedal becomes reverse and the gear reads R.
  game->Play("0 press BtBrake\n", 0);
  ASSERT_TRUE(game->StepUntil([&] { return std::fabs(Speed()) < 0.1f; }, 1200));
  EXPECT_EQ(Shown("LbSpeed"), "0");
  ASSERT_TRUE(game->StepUntil([&] { return Shown("LbGear") == "R"; }, 600));
  EXPECT_TRUE(game->StepUntil([&] { return Speed() < -1.0f; }, 300));
  EXPECT_EQ(Shown("LbGear"), "R");
  game->Play("0 release BtBrake\n", 0);
}

TEST_F(DriveE2E, CameraButtonCyclesTheFourAnchorsFromLeftFrontWheel) {
  auto* status = car->GetComponent<CarStatus>();
  const char* expected[] = {"LeftFrontWheel", "Bonnet", "DriverSeat", "ThirdPerson", "LeftFrontWheel"};
  for (const char* anchor : expected) {
    game->Play("0 click BtCamera\n", 1);
    engine::GameObject* at = status->cameraTransforms.at(Hud()->currentCameraIndex).Get();
    ASSERT_NE(at, nullptr);
    EXPECT_EQ(at->name(), anchor);
    // Every anchor carries its camera position, and the one applied is this anchor's.
    auto* position = at->GetComponent<CarCameraPosition>();
    ASSERT_NE(position, nullptr) << anchor;
    EXPECT_EQ(status->currentCameraPosition.Get(), position) << anchor;
  }
}

TEST_F(DriveE2E, AbsOffIsStoredAndTheNextGamesCarIsBoundWithAbsOff) {
  EXPECT_TRUE(car->GetComponent<engine::VehiclePhysics>()->abs);
  game->Play("0 click TgABS\n");
  EXPECT_FALSE(car->GetComponent<engine::VehiclePhysics>()->abs);
  EXPECT_FALSE(Manager_PlayerSettings::instance()->GetAbs());

  Manager_ScenarioLoader::instance()->LoadMenuScene(false);
  game->Step();
  ASSERT_TRUE(game->WaitForScene(MENU_SCENE));
  StartFreeMode();
  EXPECT_FALSE(Hud()->tgABS->value());
  EXPECT_FALSE(car->GetComponent<engine::VehiclePhysics>()->abs);
  EXPECT_TRUE(car->GetComponent<engine::VehiclePhysics>()->tractionControl);
}

TEST_F(DriveE2E, ResetLiftsAndLevelsTheCar) {
  car->transform().SetEulerAngles({0, 35, 150});  // rolled over
  const float y = car->transform().position().y;
  game->Play("0 click BtReset\n", 0);
  EXPECT_GT(car->transform().position().y, y + 2.0f);
  EXPECT_NEAR(car->transform().up().y, 1.0f, 0.02f);
  EXPECT_NEAR(engine::HeadingDeg(car->transform().forward()), 35.0f, 1.0f);
  game->Step(150);
  EXPECT_NEAR(car->transform().up().y, 1.0f, 0.05f);  // back down on its wheels
}

TEST_F(DriveE2E, RepairRestoresADamagedBody) {
  auto* damage = car->GetComponent<engine::VehicleDamage>();
  if (damage->vertices().empty()) {
    // The body's mesh as the damage component works on it: a box around the car.
    std::vector<engine::Vec3> box;
    for (float x : {-0.85f, 0.85f})
      for (float yy : {0.2f, 1.3f})
        for (float z : {-2.0f, 2.0f}) box.push_back({x, yy, z});
    damage->SetMeshVertices(box);
  }
  // A hard knock on the front of the body, where its foremost vertex is.
  engine::Vec3 front = damage->vertices().front();
  for (const engine::Vec3& v : damage->vertices())
    if (v.z > front.z) front = v;
  damage->ApplyImpact(front, {0, 0, -1}, 25.0f);
  ASSERT_GT(damage->MaxDeformationM(), 0.05f);
  game->Play("0 click BtRepair\n", 0);
  ASSERT_TRUE(game->StepUntil([&] { return !damage->repairing; }, 600));
  EXPECT_LT(damage->MaxDeformationM(), 1e-4f);
}

}  // namespace
}  // namespace tarmac::e2e
