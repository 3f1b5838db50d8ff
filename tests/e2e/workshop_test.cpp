// The workshop, headless on the real scene list with the real car: drive up to the
// building (its doors open), drive inside (the workshop scene), pick a colour, paint or
// leave, and come back in the same mode at the building's spawn point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "ads/manager_ads.h"
#include "app/manager_scenario_loader.h"
#include "menus/gui_workshop.h"
#include "menus/manager_workshop.h"
#include "menus/workshop2_game_behaviour.h"
#include "platform/core/engine_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/storage/preferences.h"
#include "platform/traffic/traffic_car.h"
#include "platform/traffic/traffic_manager.h"
#include "platform/traffic/traffic_spawner.h"
#include "platform/ui/ui_label.h"
#include "scripted_game.h"
#include "vehicle/car_status.h"
#include "vehicle/gui_drive.h"
#include "vehicle/manager_car_loader.h"
#include "vehicle/manager_drive.h"

namespace tarmac::e2e {
namespace {

using engine::Color;
using engine::Vec3;

constexpr int MENU_SCENE = 1;
constexpr int GAME_SCENE = 2;
constexpr int WORKSHOP_SCENE = 3;
constexpr int CHECKPOINT_SCENE = 8;
// The building's return point in the world (Workshop at (740, 0, 62), its point 18 m in
// front of the door), facing the road.
constexpr Vec3 SPAWN_POINT{740.0f, 0.05f, 44.0f};
constexpr float SPAWN_HEADING = 180.0f;
// The template's own paint.
const Color TEMPLATE_COLOR{0.8f, 0.1f, 0.08f, 1.0f};

float Flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
float AngleBetween(float a, float b) { return std::abs(std::remainder(a - b, 360.0f)); }
bool Near(const Color& a, const Color& b) { return glm::length(a - b) < 1e-4f; }

// Counts the frames drawn, and those drawn with no camera to look through (a world half
// taken down: the player would see a black screen).
class DrawnFrames : public engine::EngineSystem {
 public:
  explicit DrawnFrames(engine::Engine& e) : engine_(e) {}
  void OnRender() override {
    ++drawn;
    if (!engine::Camera::Main(engine_)) ++withoutCamera;
  }
  int drawn = 0, withoutCamera = 0;

 private:
  engine::Engine& engine_;
};

class WorkshopE2E : public ::testing::Test {
 protected:
  void SetUp() override { Boot(); }
  void Boot() {
    game = std::make_unique<ScriptedGame>(dir.path(), ScriptedGame::Options{.consentGiven = true, .physics = true});
    ASSERT_TRUE(game->WaitForScene(MENU_SCENE));
  }
  void StartMode(const char* button) {
    ASSERT_TRUE(game->DriveFromMenu(button));
    WaitForCar();
  }
  void WaitForCar() {
    ASSERT_TRUE(game->StepUntil([&] { return Hud() && Hud()->isCarReady; }, 3000));
    car = Manager_CarLoader::instance()->playerCar();
    ASSERT_NE(car, nullptr);
  }
  static GUI_Drive* Hud() {
    Manager_Drive* drive = Manager_Drive::instance();
    return drive ? drive->guiDrive.Get() : nullptr;
  }
  engine::TweenRotation* LeftDoor() {
    auto* building = game->engine().FindObjectOfType<Workshop2GameBehaviour>();
    return building && !building->doorAnimation.empty() ? building->doorAnimation[0].Get() : nullptr;
  }
  // The car at rest on the building's drive, facing its door, 30 m out.
  void PlaceCarOnTheDrive() {
    auto* body = car->GetComponent<engine::Rigidbody>();
    body->SetVelocity(Vec3(0.0f));
    body->SetAngularVelocity(Vec3(0.0f));
    car->transform().SetPositionAndRotation({740.0f, 0.4f, 22.0f}, engine::Quat(1, 0, 0, 0));
    game->Step(30);
  }
  // Up the drive with the accelerator held until the workshop scene is there; notes
  // whether the doors had opened before the car reached them.
  void DriveIntoTheWorkshop() {
    PlaceCarOnTheDrive();
    ASSERT_NE(LeftDoor(), nullptr);
    EXPECT_FLOAT_EQ(LeftDoor()->tweenFactor(), 0.0f) << "the doors start closed";
    doorsOpenedAhead = false;
    game->Play("0 keydown UpArrow\n", 0);
    // The game world goes over several frames once the car is inside: the car may be
    // gone while the game scene is still the active one.
    const engine::Ref<engine::GameObject> driven = car;
    const bool inside = game->StepUntil(
        [&] {
          if (game->ActiveSceneIndex() == GAME_SCENE && LeftDoor() && driven && driven->transform().position().z < 52.0f &&
              LeftDoor()->tweenFactor() > 0.99f)
            doorsOpenedAhead = true;
          return game->ActiveSceneIndex() == WORKSHOP_SCENE;
        },
        60 * 20);
    game->Play("0 keyup UpArrow\n", 0);
    car = nullptr;
    ASSERT_TRUE(inside) << "the car never got into the workshop";
    ASSERT_TRUE(game->WaitForScene(WORKSHOP_SCENE));
    game->Step(2);
    gui = Manager_Workshop::instance()->gui_Workshop();
    ASSERT_NE(gui, nullptr);
  }
  // The picker pressed in its middle: a colour unlike the template's.
  Color PickAColour() {
    game->Play("0 click CpPaint\n", 1);
    const Color picked = gui->colorPicker->value();
    EXPECT_FALSE(Near(picked, gui->previousColor));
    EXPECT_TRUE(Near(gui->colorselected, picked));
    EXPECT_TRUE(Near(gui->currentCarStatus->GetCarMaterialColor(), picked)) << "the display car shows it at once";
    return picked;
  }
  void BackInTheGame() {
    ASSERT_TRUE(game->WaitForScene(GAME_SCENE, 600));
    WaitForCar();
  }
  void ExpectAtTheSpawnPoint() {
    EXPECT_LT(Flat(car->transform().position(), SPAWN_POINT), 0.5f);
    EXPECT_LT(AngleBetween(engine::HeadingDeg(car->transform().forward()), SPAWN_HEADING), 2.0f);
  }
  Color CarColour() { return car->GetComponent<CarStatus>()->GetCarMaterialColor(); }
  bool DialogShown() { return game->Find("NotificationYesNo") != nullptr; }
  std::string DialogTitle() {
    engine::GameObject* title = game->Find("LbNotificationTitle");
    auto* label = title ? title->GetComponent<engine::UILabel>() : nullptr;
    return label ? label->text : "";
  }

  TempDataDir dir;
  std::unique_ptr<ScriptedGame> game;
  engine::GameObject* car = nullptr;
  GUI_Workshop* gui = nullptr;
  bool doorsOpenedAhead = false;
};

TEST_F(WorkshopE2E, PaintWithoutAVideoComesBackAtTheSpawnPointInTheNewColourThatSurvivesARestart) {
  StartMode("BtFreeMode");
  DriveIntoTheWorkshop();
  EXPECT_TRUE(doorsOpenedAhead) << "the doors open before the car reaches them";
  EXPECT_TRUE(Near(gui->previousColor, TEMPLATE_COLOR));
  const Color picked = PickAColour();

  game->Play("0 click BtVideoReward\n", 0);
  EXPECT_TRUE(game->log().Contains(GUI_Workshop::NO_VIDEO_LOG));
  EXPECT_TRUE(game->log().Contains("Cargo el modo que estaba: Free"));
  BackInTheGame();
  EXPECT_EQ(Manager_ScenarioLoader::instance()->currentGameMode, GameMode::Free);
  EXPECT_FALSE(Manager_ScenarioLoader::instance()->isTrafficActivated());
  ExpectAtTheSpawnPoint();
  EXPECT_TRUE(Near(CarColour(), picked));

  // The return point is inside the door volume: the doors open, and close behind the
  // car as it drives off towards the road.
  ASSERT_TRUE(game->StepUntil([&] { return LeftDoor()->tweenFactor() > 0.99f; }, 120));
  game->Play("0 keydown UpArrow\n+4 keyup UpArrow\n", 0);
  EXPECT_LT(car->transform().position().z, 38.0f) << "the car drove out of the door volume";
  EXPECT_TRUE(game->StepUntil([&] { return LeftDoor()->tweenFactor() < 0.01f; }, 120));
  EXPECT_EQ(game->log().Count(engine::LogLevel::Error), 0);

  game.reset();
  Boot();
  StartMode("BtFreeMode");
  EXPECT_TRUE(Near(CarColour(), picked)) << "the colour is stored";
}

TEST_F(WorkshopE2E, TheWayInAndBackShowsTheLastWholePictureWhileTheOldSceneGoes) {
  StartMode("BtFreeMode");
  auto* frames = game->engine().AddSystem(std::make_unique<DrawnFrames>(game->engine()));
  DriveIntoTheWorkshop();
  EXPECT_GT(frames->drawn, 60);
  EXPECT_EQ(frames->withoutCamera, 0) << "frames drawn while the game world was being taken down";
  const int drawnInside = frames->drawn;
  game->Play("0 click BtWorkshopDrive\n", 0);
  BackInTheGame();
  EXPECT_GT(frames->drawn, drawnInside);
  EXPECT_EQ(frames->withoutCamera, 0) << "frames drawn while the workshop was being taken down";
}

TEST_F(WorkshopE2E, LeavingAsksOnlyAfterAPreviewAndYesKeepsTheOldColour) {
  StartMode("BtFreeMode");
  DriveIntoTheWorkshop();
  game->Play("0 click BtWorkshopDrive\n", 2);
  EXPECT_FALSE(DialogShown()) << "an unchanged colour leaves without a question";
  BackInTheGame();
  ExpectAtTheSpawnPoint();

  DriveIntoTheWorkshop();
  const Color picked = PickAColour();
  game->Play("0 click BtWorkshopDrive\n", 2);
  ASSERT_TRUE(DialogShown());
  EXPECT_EQ(DialogTitle(), "Unsaved paint");
  game->Play("0 click BtNo\n", 30);
  EXPECT_EQ(game->ActiveSceneIndex(), WORKSHOP_SCENE) << "no stays in the workshop";
  EXPECT_FALSE(DialogShown());
  EXPECT_TRUE(Near(gui->currentCarStatus->GetCarMaterialColor(), picked)) << "with the preview still shown";

  game->Play("0 click BtWorkshopDrive\n", 2);
  ASSERT_TRUE(DialogShown());
  game->Play("0 click BtYes\n", 0);
  BackInTheGame();
  EXPECT_TRUE(Near(CarColour(), TEMPLATE_COLOR)) << "the previewed colour was not stored";
  EXPECT_FALSE(engine::Preferences::Of(game->engine()).scrambled().HasKey(CarStatus::KEY_CAR_CURRENT_COLOR_R));
  EXPECT_EQ(game->log().Count(engine::LogLevel::Error), 0);
}

TEST_F(WorkshopE2E, AVideoClosedEarlyAsksToTryAgainAndAWatchedOnePaints) {
  StartMode("BtFreeMode");
  DriveIntoTheWorkshop();
  int videos = 0;
  gui->showVideoReward = [&] { return ++videos, true; };
  Manager_Ads* ads = Manager_Ads::instance();
  PickAColour();

  game->Play("0 click BtVideoReward\n", 1);
  EXPECT_EQ(videos, 1);
  EXPECT_TRUE(gui->waitingForVideoReward());
  ads->OnVideoRewardCompleted.Raise(false);
  game->Step(2);
  ASSERT_TRUE(DialogShown());
  EXPECT_EQ(DialogTitle(), "Video not finished");
  game->Play("0 click BtYes\n", 2);
  EXPECT_EQ(videos, 2) << "yes tries the video again";
  ads->OnVideoRewardCompleted.Raise(false);
  game->Step(2);
  ASSERT_TRUE(DialogShown());
  game->Play("0 click BtNo\n", 0);
  BackInTheGame();
  EXPECT_TRUE(Near(CarColour(), TEMPLATE_COLOR)) << "no leaves without painting";

  DriveIntoTheWorkshop();
  gui->showVideoReward = [&] { return ++videos, true; };
  const Color picked = PickAColour();
  game->Play("0 click BtVideoReward\n", 1);
  ads->OnVideoRewardCompleted.Raise(true);
  ads->OnVideoRewardCompleted.Raise(true);  // a network reporting twice changes nothing
  EXPECT_EQ(game->log().CountExact(GUI_Workshop::VIDEO_WATCHED_LOG), 1);
  BackInTheGame();
  EXPECT_TRUE(Near(CarColour(), picked));
  EXPECT_EQ(game->log().Count(engine::LogLevel::Error), 0);
}

TEST_F(WorkshopE2E, TrafficModeComesBackWithTrafficAroundTheCar) {
  StartMode("BtTrafficMode");
  PlaceCarOnTheDrive();
  game->Step(60 * 3);
  auto* before = game->engine().FindObjectOfType<engine::TrafficManager>();
  ASSERT_NE(before, nullptr);
  const int aroundBefore = before->activeCount();
  DriveIntoTheWorkshop();
  game->Play("0 click BtWorkshopDrive\n", 0);
  BackInTheGame();
  EXPECT_EQ(Manager_ScenarioLoader::instance()->currentGameMode, GameMode::Traffic);
  ExpectAtTheSpawnPoint();
  auto* spawner = game->engine().FindObjectOfType<engine::TrafficSpawner>();
  ASSERT_NE(spawner, nullptr);
  EXPECT_EQ(spawner->transform().parent(), &car->transform()) << "a new spawner rides on the new car";
  EXPECT_TRUE(spawner->initialized());
  game->Step(60 * 3);
  auto* traffic = game->engine().FindObjectOfType<engine::TrafficManager>();
  ASSERT_NE(traffic, nullptr);
  std::printf("traffic around the drive: %d before the workshop, %d after\n", aroundBefore, traffic->activeCount());
  EXPECT_GE(traffic->activeCount(), std::max(1, aroundBefore / 2)) << "as much traffic as before the trip";
  for (const auto& ref : traffic->activeCars())
    EXPECT_LT(Flat(ref->transform().position(), car->transform().position()), spawner->despawnRadius + 20.0f);
  EXPECT_EQ(game->log().Count(engine::LogLevel::Error), 0);
}

TEST_F(WorkshopE2E, CheckpointModeComesBackToTheActiveWaypoint) {
  ASSERT_TRUE(game->DriveFromMenu("BtCheckpointMode"));
  Manager_ScenarioLoader* loader = Manager_ScenarioLoader::instance();
  ASSERT_TRUE(game->StepUntil(
      [&] { return game->engine().scenes().GetSceneByBuildIndex(CHECKPOINT_SCENE).isLoaded(); }, 3000));
  game->Step(3);
  if (!Manager_CarLoader::instance()->playerCar()) {
    // The course's start point comes with the course scene, after the set-up has made
    // the car; until it has one in the world the car is made here, at the building.
    Manager_CarLoader::instance()->InstantiatePlayerCar({740.0f, 0.4f, 22.0f}, {0, 0, 0});
  }
  WaitForCar();
  game->log().Clear();  // what the start-up reported is not the workshop's
  // The course writes the waypoint it made active; the trip must keep it.
  loader->SetLastCheckpointActive(3);
  DriveIntoTheWorkshop();
  game->Play("0 click BtWorkshopDrive\n", 0);
  // The course reads the flag and the waypoint before its first frame, which comes
  // after its scene's load: the flag must still be up then.
  bool flagUpWhenCourseLoaded = false;
  ASSERT_TRUE(game->StepUntil(
      [&] {
        if (!game->engine().scenes().GetSceneByBuildIndex(CHECKPOINT_SCENE).isLoaded()) return false;
        flagUpWhenCourseLoaded = loader->IsLoadingGameFromWorkshop();
        return true;
      },
      3000));
  EXPECT_TRUE(flagUpWhenCourseLoaded);
  WaitForCar();
  EXPECT_EQ(loader->currentGameMode, GameMode::Checkpoint);
  EXPECT_TRUE(loader->isCheckPointModeActivated());
  EXPECT_EQ(loader->LastCheckpointActive(), 3);
  ExpectAtTheSpawnPoint();
  game->Step(5);
  EXPECT_FALSE(loader->IsLoadingGameFromWorkshop());
  for (const auto& entry : game->log().Entries(engine::LogLevel::Error)) ADD_FAILURE() << entry.message;
}

}  // namespace
}  // namespace tarmac::e2e
