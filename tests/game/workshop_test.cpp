// The workshop's pieces on small scenes built in code, for what the real scenes cannot
// show: a building without its spawn point or a trigger without its building, a
// workshop scene without a display car, reports nobody asked for. The flows themselves
// run on the real scenes in tests/e2e/workshop_test.cpp.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/manager_ads.h"
#include "app/manager_notifications.h"
#include "app/manager_scenario_loader.h"
#include "game_base/game_dialogs.h"
#include "game_base/game_flow.h"
#include "menus/gui_workshop.h"
#include "menus/gui_workshop_buttons.h"
#include "menus/manager_workshop.h"
#include "menus/workshop2_game_behaviour.h"
#include "menus/workshop_door_event_trigger.h"
#include "platform/storage/preferences.h"
#include "platform/ui/ui_color_picker.h"
#include "support/test_engine.h"
#include "vehicle/car_status.h"

namespace tarmac {
namespace {

using engine::Color;
using engine::GameObject;

// The scene flow as the workshop sees it: records what it was asked to do.
class RecordingFlow : public GameFlow {
 public:
  GameMode CurrentGameMode() const override { return mode; }
  bool IsCheckpointMode() const override { return false; }
  bool IsLoadingGameFromWorkshop() const override { return false; }
  int LastCheckpointActive() const override { return 0; }
  void SetLastCheckpointActive(int) override {}
  SceneIndex MenuSceneIndex() override { return 1; }
  SceneIndex GameSceneIndex() override { return 2; }
  SceneIndex WorkshopSceneIndex() override { return 3; }
  void LoadGame(GameMode) override {}
  void LoadMenuScene(bool) override {}
  // Loads are counted, not performed, so a test can tell one call from two.
  void LoadWorkshopScene() override { ++workshopLoads; }
  void LoadGameFromWorkshop() override { ++gameLoads; }
  engine::GameObject* GetCurrentSpawnPoint() const override { return nullptr; }
  void ReloadLastZone() override {}
  bool IsAsyncLoadRunning() const override { return false; }

  GameMode mode = GameMode::Traffic;
  int workshopLoads = 0;
  int gameLoads = 0;
};

// Takes the place of the game's dialogs: a yes/no question is not shown but remembered, so that a
// test can read its title and answer it by running a callback. OK and full-screen requests are
// dropped without a trace.
class RecordingDialogs : public GameDialogs {
 public:
  void RequestOkIngameNotification(const std::string&, const std::string&) override {}
  // The no callback comes before the yes callback; swapping them would still compile, as both have
  // the same type.
  void RequestYesNoIngameNotification(const std::string& title, const std::string&, std::optional<std::string>,
                                      std::optional<std::string>, engine::UICallback no,
                                      engine::UICallback yes) override {
    // Titles pile up, but the callbacks are those of the latest question only.
    titles.push_back(title);
    noCallback = no;
    yesCallback = yes;
  }
  void RequestFullScreenYesNoIngameNotification(const std::string&, const std::string&, std::optional<std::string>,
                                                std::optional<std::string>, engine::UICallback,
                                                engine::UICallback) override {}
  std::vector<std::string> titles;
  engine::UICallback noCallback, yesCallback;
};

// Puts the recording flow and dialogs in place of the game's own and creates the two managers; the
// tests add screens and buildings themselves.
class WorkshopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The finders capture this fixture and are set before the managers are created, so a lookup
    // from here on gets the recorders.
    GameFlow::SetFinder([this]() -> GameFlow* { return &flow; });
    GameDialogs::SetFinder([this]() -> GameDialogs* { return &dialogs; });
    // Empties the saved values, so a later HasKey check shows only what this test wrote.
    store().DeleteAll();
    GameObject* managers = t.Create("Managers");
    workshop = managers->AddComponent<Manager_Workshop>();
    ads = managers->AddComponent<Manager_Ads>();
  }
  // flow and dialogs are destroyed with the fixture, and before the engine t, which is declared
  // ahead of them. A finder still holding the fixture would then return a dead object.
  void TearDown() override {
    // Back to the game's own implementations for the tests that follow.
    GameFlow::SetFinder([]() -> GameFlow* { return Manager_ScenarioLoader::instance(); });
    GameDialogs::SetFinder([]() -> GameDialogs* { return Manager_Notifications::instance(); });
  }
  // A workshop screen with a picker and, when asked, a display car.
  GUI_Workshop* Screen(bool displayCar) {
    GameObject* ui = t.Create("WorkshopUI");
    GUI_Workshop* gui = ui->AddComponent<GUI_Workshop>();
    gui->colorPicker = t.Create("CpPaint")->AddComponent<engine::UIColorPicker>();
    gui->colorPicker->onChange.Add([gui] { gui->ShowColorPreview(); });
    if (displayCar) gui->currentCarStatus = t.Create("DisplayCar")->AddComponent<CarStatus>();
    // Counts each request and then reports whether a video could start. videoAvailable is read at
    // call time, so a test can change it after the screen is built.
    gui->showVideoReward = [this] { return ++videos, videoAvailable; };
    // The step comes after the fields are set, so the screen has its picker and any display car in
    // place when it runs.
    t.Step();
    return gui;
  }
  engine::ScrambledPreferenceStore& store() { return engine::Preferences::Of(t.engine()).scrambled(); }

  engine::testing::TestEngine t;
  RecordingFlow flow;
  RecordingDialogs dialogs;
  Manager_Workshop* workshop = nullptr;
  Manager_Ads* ads = nullptr;
  int videos = 0;
  bool videoAvailable = false;
};

TEST_F(WorkshopTest, TheCarInsideKeepsTheSpawnPointAndAMissingOneKeepsTheGameGoing) {
  GameObject* building = t.Create("Workshop");
  auto* logic = building->AddComponent<Workshop2GameBehaviour>();
  auto* inside = t.Create("CarInsideVolume")->AddComponent<WorkshopDoorEventTrigger>();
  inside->eventTriggerType = WorkshopDoorEventTriggerType::CarInside;
  logic->triggers = {inside};
  t.Step();
  ASSERT_EQ(inside->workshopLogic.Get(), logic) << "the building hands itself to its triggers";

  // Without a spawn point the call logs its error and does not ask the flow to load.
  logic->LoadWorkshopScene();
  EXPECT_EQ(t.log.CountExact(Workshop2GameBehaviour::NO_SPAWN_POINT_ERROR), 1);
  EXPECT_EQ(flow.workshopLoads, 0);

  GameObject* spawn = t.Create("WorkshopCarSpawnPoint");
  spawn->transform().SetPosition({740, 0.05f, 44});
  spawn->transform().SetEulerAngles({0, 180, 0});
  logic->WorkshopCarSpawnPoint = spawn;
  logic->LoadWorkshopScene();
  EXPECT_EQ(flow.workshopLoads, 1);
  EXPECT_NEAR(glm::length(workshop->carSpawnPoint2GamePosition - engine::Vec3(740, 0.05f, 44)), 0.0f, 1e-4f);
  EXPECT_NEAR(workshop->carSpawnPoint2GameRotation.y, 180.0f, 1e-3f);

  auto* orphan = t.Create("Stray")->AddComponent<WorkshopDoorEventTrigger>();
  orphan->Init(nullptr);
  // The count covers the whole log, so it also shows that the trigger with a building logged no
  // such error.
  EXPECT_EQ(t.log.CountExact(WorkshopDoorEventTrigger::NO_PARENT_ERROR), 1);
}

TEST_F(WorkshopTest, WithoutADisplayCarTheScreenStartsWhiteAndStillPaints) {
  GUI_Workshop* gui = Screen(false);
  EXPECT_EQ(gui->colorselected, Color(1, 1, 1, 1));
  gui->colorPicker->Select(Color(0.1f, 0.5f, 0.9f, 1));
  // videoAvailable is still false, so no video starts and the call paints and leaves at once,
  // without waiting for a report.
  gui->PaintCarAfterVideoReward();
  EXPECT_EQ(t.log.CountExact(GUI_Workshop::NO_VIDEO_LOG), 1);
  // 0.9 differs from the 1 of the white start, so it is the picked colour that was saved.
  EXPECT_FLOAT_EQ(store().GetFloat(CarStatus::KEY_CAR_CURRENT_COLOR_B), 0.9f);
  EXPECT_EQ(flow.gameLoads, 1);
  EXPECT_EQ(t.log.CountExact("Cargo el modo que estaba: Traffic"), 1);
}

TEST_F(WorkshopTest, TheScreenHearsOnlyTheVideoItStartedAndOnlyWhileEnabled) {
  GUI_Workshop* gui = Screen(true);
  ads->OnVideoRewardCompleted.Raise(true);
  EXPECT_EQ(flow.gameLoads, 0) << "no video was started: nothing is painted";
  EXPECT_FALSE(store().HasKey(CarStatus::KEY_CAR_CURRENT_COLOR_R));

  videoAvailable = true;
  // The first call starts a video; the second comes while it is pending and does not ask for
  // another.
  gui->PaintCarAfterVideoReward();
  gui->PaintCarAfterVideoReward();
  EXPECT_EQ(videos, 1) << "one video at a time";
  gui->SetEnabled(false);
  ads->OnVideoRewardCompleted.Raise(true);
  EXPECT_EQ(flow.gameLoads, 0) << "a disabled screen does not listen";
  gui->SetEnabled(true);
  // The video started above is still pending: the report raised while the screen was disabled did
  // not use it up, so this one opens the dialog.
  ads->OnVideoRewardCompleted.Raise(false);
  ASSERT_EQ(dialogs.titles, std::vector<std::string>{"Video not finished"});
  videoAvailable = false;
  dialogs.yesCallback.Execute();  // try again: no video this time, so paint without one
  EXPECT_EQ(videos, 2);
  EXPECT_TRUE(store().HasKey(CarStatus::KEY_CAR_CURRENT_COLOR_R));
  EXPECT_EQ(flow.gameLoads, 1);
  gui->ExitWorkshop();
  EXPECT_EQ(flow.gameLoads, 1) << "a second exit does not load the game twice";
}

TEST_F(WorkshopTest, ApplyDoesNothingAndDriveAsksAfterAPreview) {
  GUI_Workshop* gui = Screen(true);
  GameObject* apply = t.Create("BtApply");
  auto* button = apply->AddComponent<GUI_Workshop_Buttons>();
  button->workshopControl = WorkshopControls::APPLY;
  GameObject* drive = t.Create("BtWorkshopDrive");
  // workshopControl is left at its default here, and the test relies on that being the drive
  // action.
  auto* driveButton = drive->AddComponent<GUI_Workshop_Buttons>();
  // The buttons are not handed the screen; they have found it themselves once this step is over.
  t.Step();
  ASSERT_EQ(button->gui.Get(), gui);
  // Select raises onChange, which Screen wired to ShowColorPreview: the colour is previewed but
  // not saved, and that is why drive asks first.
  gui->colorPicker->Select(Color(0.2f, 0.9f, 0.3f, 1));
  button->OnClick();
  EXPECT_EQ(flow.gameLoads, 0);
  EXPECT_TRUE(dialogs.titles.empty());
  driveButton->OnClick();
  ASSERT_EQ(dialogs.titles, std::vector<std::string>{"Unsaved paint"});
  dialogs.noCallback.Execute();
  EXPECT_EQ(flow.gameLoads, 0);
  EXPECT_EQ(gui->colorselected, Color(0.2f, 0.9f, 0.3f, 1)) << "no keeps the preview";
  // Neither the preview nor the question answered with no wrote a colour to the store.
  EXPECT_FALSE(store().HasKey(CarStatus::KEY_CAR_CURRENT_COLOR_R));
}

}  // namespace
}  // namespace tarmac
