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
#include "platform/render/mesh.h"
#include "platform/render/model_library.h"
#include "platform/render/model_renderer.h"
#include "vehicle/car_damage_look.h"
#include "vehicle/skid_marks.h"
#include "vehicle/tyre_smoke.h"
#include "vehicle/impact_sparks.h"
#include "platform/physics/box_collider.h"
#include "platform/core/transform.h"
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
  EXPECT_EQ(Shown("LbOdometerUnit"), "MI");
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
  // The real car's damage works on its own body mesh.
  ASSERT_FALSE(damage->vertices().empty()) << "the player car's damage has no body mesh to deform";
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

// The dents are drawn: the body's own mesh moves where the car was hit, the glass cracks
// past the threshold, and the repair button brings the drawn body and glass back.
TEST_F(DriveE2E, DentsShowOnTheDrawnBodyAndTheRepairButtonRestoresThem) {
  auto* damage = car->GetComponent<engine::VehicleDamage>();
  auto* look = car->GetComponent<CarDamageLook>();
  ASSERT_NE(look, nullptr);
  ASSERT_FALSE(damage->vertices().empty()) << "the damage works on the drawn body's vertices";
  engine::MeshRenderer* body = look->body.Get();
  ASSERT_NE(body, nullptr);
  auto shared = engine::ModelLibrary::Instance().Mesh("car/compact/body");
  ASSERT_NE(body->mesh(), shared) << "the car dents a copy, not every car's body";
  const std::vector<engine::Vertex> intact = body->mesh()->Data().vertices;
  auto moved = [&] {
    float most = 0;
    const auto& now = body->mesh()->Data().vertices;
    for (size_t i = 0; i < now.size() && i < intact.size(); ++i)
      most = std::max(most, glm::length(now[i].position - intact[i].position));
    return most;
  };
  // A hard knock on the front-left corner.
  engine::Vec3 corner = damage->vertices().front();
  for (const engine::Vec3& v : damage->vertices())
    if (v.z - v.x > corner.z - corner.x) corner = v;
  damage->ApplyImpact(corner, glm::normalize(engine::Vec3(1, 0, -1)), 30.0f);
  game->Step(2);
  EXPECT_GT(moved(), 0.08f);
  EXPECT_TRUE(look->cracked());
  EXPECT_EQ(look->windows->model(), "car/compact/windows_cracked");

  game->Play("0 click BtRepair\n", 0);
  ASSERT_TRUE(game->StepUntil([&] { return !damage->repairing; }, 600));
  game->Step(2);
  EXPECT_LT(moved(), 1e-3f);
  EXPECT_FALSE(look->cracked());
  EXPECT_EQ(look->windows->model(), "car/compact/windows");
}

// A handbrake turn at speed leaves tyre marks on the road, and no more than the pool holds.
TEST_F(DriveE2E, AHandbrakeTurnLeavesBoundedSkidMarks) {
  auto* marks = car->GetComponent<SkidMarks>();
  ASSERT_NE(marks, nullptr);
  EXPECT_EQ(marks->segmentsWritten(), 0) << "no marks from standing still";
  game->Play("0 press BtGas\n+4.0 press BtHandbrake\n+0 keydown D\n+1.2 release BtHandbrake\n+0 keyup D\n"
             "+0 release BtGas\n");
  EXPECT_GT(marks->segmentsWritten(), 4);
  EXPECT_LE(marks->segmentsAlive(), SkidMarks::MAX_SEGMENTS);
  EXPECT_NE(game->Find("SkidMarks"), nullptr);
}

// The same turn smokes the tyres, from a pool of its size, and the smoke clears.
TEST_F(DriveE2E, AHandbrakeTurnSmokesTheTyresAndTheSmokeClears) {
  auto* smoke = car->GetComponent<TyreSmoke>();
  ASSERT_NE(smoke, nullptr);
  game->Play("0 press BtGas\n+3.0 log rolling\n");
  EXPECT_EQ(smoke->cloud().alive(), 0) << "no smoke from driving on";
  game->Play("0 press BtHandbrake\n+0 keydown D\n+1.2 release BtHandbrake\n+0 keyup D\n+0 release BtGas\n");
  EXPECT_GT(smoke->cloud().emitted(), 4);
  EXPECT_GT(smoke->cloud().alive(), 0);
  EXPECT_LE(smoke->cloud().alive(), TyreSmoke::MAX_PUFFS);
  game->Play("0 press BtBrake\n+3 release BtBrake\n");
  EXPECT_EQ(smoke->cloud().alive(), 0);
}

// Driving into a wall throws sparks through the real collision, and no more than the pool.
TEST_F(DriveE2E, DrivingIntoAWallThrowsSparks) {
  auto* sparks = car->GetComponent<ImpactSparks>();
  ASSERT_NE(sparks, nullptr);
  const engine::Vec3 forward = car->transform().forward();
  engine::GameObject* wall = game->engine().CreateGameObject("TestWall");
  wall->transform().SetPosition(car->transform().position() + forward * 30.0f + engine::Vec3(0, 1, 0));
  wall->transform().SetRotation(engine::LookRotation(forward));
  wall->AddComponent<engine::BoxCollider>()->SetSize({14, 2, 1});
  game->Play("0 press BtGas\n+5 release BtGas\n");
  EXPECT_GT(sparks->cloud().emitted(), 0) << "the car hit the wall at " << Speed() << " m/s and threw nothing";
  EXPECT_LE(sparks->cloud().alive(), ImpactSparks::MAX_SPARKS);
}

}  // namespace
}  // namespace tarmac::e2e
