// The main menu on the real scene list: panels, the back key, the quit question, the
// rate-us turns and the mode buttons.
#include <gtest/gtest.h>

#include <string>

#include "app/ingame_notifications.h"
#include "app/manager_notifications.h"
#include "app/manager_scenario_loader.h"
#include "game_base/title_settings_service.h"
#include "platform/storage/preferences.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_system.h"
#include "scripted_game.h"

namespace tarmac::e2e {
namespace {

using GameMode = Manager_ScenarioLoader::GameMode;
constexpr int MENU_SCENE = 1;
constexpr int GAME_SCENE = 2;

// Tests start their own runs, since some need more than one. Runs within a test share the data
// folder, so a preference stored by one is there for the next, as after a restart of the app.
class MainMenuTest : public ::testing::Test {
 protected:
  // A run that reaches the menu; consent was given in an earlier run.
  std::unique_ptr<ScriptedGame> StartRun() {
    // The failures in here are EXPECT, not ASSERT: gtest's ASSERT macros return without a value,
    // which a function returning the game can't do.
    auto game = std::make_unique<ScriptedGame>(dir.path(), ScriptedGame::Options{.consentGiven = true});
    EXPECT_TRUE(game->WaitForScene(MENU_SCENE));
    game->Step(2);
    return game;
  }
  // Another visit to the menu in the same run.
  void VisitMenuAgain(ScriptedGame& game) {
    // The scene being left carries the same number as the one awaited, so the number alone can't
    // tell the old visit from the new; the step lets the load get under way before the wait.
    Manager_ScenarioLoader::instance()->LoadMenuScene(false);
    game.Step();
    ASSERT_TRUE(game.WaitForScene(MENU_SCENE));
    game.Step(2);
  }

  // Null stands for no dialog, but also for no manager or no in-game notifications. Ask again
  // after each click or visit instead of keeping the pointer.
  static engine::GameObject* Dialog() {
    Manager_Notifications* n = Manager_Notifications::instance();
    return n && n->ingameNotifications() ? n->ingameNotifications()->currentNotificationInstance.Get() : nullptr;
  }
  // A missing dialog or label comes back as a marker text, so a comparison fails with a readable
  // message and no null is followed.
  static std::string DialogText(const char* labelObject) {
    engine::GameObject* dialog = Dialog();
    if (!dialog) return "<no dialog>";
    for (auto* label : dialog->GetComponentsInChildren<engine::UILabel>())
      if (label->gameObject()->name() == labelObject) return label->text;
    return "<no label>";
  }
  static std::string Loc(engine::Engine& e, const char* key) {
    return engine::UISystem::Of(e).localization().Get(key);
  }
  // An object that isn't found counts as not shown, and so does one whose parent is switched off.
  static bool Shown(ScriptedGame& game, const char* object) {
    engine::GameObject* go = game.Find(object);
    return go && go->activeInHierarchy();
  }
  // A key that was never written reads as false, the same as not rated.
  static bool StoredRateUs(ScriptedGame& game) {
    return engine::Preferences::Of(game.engine()).scrambled().GetBool("RateUs", false);
  }

  // gtest builds a new fixture for each test, so stored values never pass from one test to
  // another. The games are locals of the test bodies and are gone before this folder is.
  TempDataDir dir;
};

TEST_F(MainMenuTest, DriveShowsModesBackReturnsAndBackAgainAsksToQuit) {
  auto game = StartRun();
  EXPECT_TRUE(Shown(*game, "MainMenu"));
  EXPECT_FALSE(Shown(*game, "GameMode"));

  game->Play("0 click BtDrive\n");
  EXPECT_TRUE(Shown(*game, "GameMode"));
  EXPECT_FALSE(Shown(*game, "MainMenu"));
  EXPECT_EQ(Dialog(), nullptr);

  // From the modes panel the back key goes one panel up and asks nothing; the quit question
  // belongs to the main panel.
  game->Play("0 key Escape\n");
  EXPECT_TRUE(Shown(*game, "MainMenu"));
  EXPECT_FALSE(Shown(*game, "GameMode"));
  EXPECT_EQ(Dialog(), nullptr);

  game->Play("0 key Escape\n");
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Dialog()->name(), "NotificationFullScreenYesNo");
  EXPECT_EQ(DialogText("LbNotificationMessage"), Loc(game->engine(), "exit"));
  // The dialog's no-button reads "yes" and quits; its yes-button reads "no".
  EXPECT_EQ(DialogText("LbNo"), Loc(game->engine(), "yes"));
  EXPECT_EQ(DialogText("LbYes"), Loc(game->engine(), "no"));

  game->Play("0 click BtYes\n");  // reads "No"
  EXPECT_EQ(Dialog(), nullptr);
  EXPECT_FALSE(game->engine().app().quitRequested());

  game->Play("0 key Escape\n");
  ASSERT_NE(Dialog(), nullptr) << "after \"no\" the back key asks again";
  game->Play("0 click BtNo\n", 1);  // reads "Yes"
  EXPECT_TRUE(game->engine().app().quitRequested());
}

TEST_F(MainMenuTest, RateUsComesOnEveryThirdVisitOfARunAndTheCountRestartsWithTheRun) {
  {
    // The block ends this run before the next one starts on the same folder.
    auto first = StartRun();  // visit 1
    VisitMenuAgain(*first);   // visit 2
    EXPECT_EQ(Dialog(), nullptr);
  }
  auto game = StartRun();  // a new run counts from the stored value again: visit 1
  // Had the two visits of the first run been kept, this would be the third (2 + 1) and the
  // question would be up.
  EXPECT_EQ(Dialog(), nullptr);
  VisitMenuAgain(*game);
  EXPECT_EQ(Dialog(), nullptr);
  VisitMenuAgain(*game);
  ASSERT_NE(Dialog(), nullptr) << "third visit of the run";
  EXPECT_EQ(DialogText("LbNotificationTitle"), Loc(game->engine(), "rateUs"));
  EXPECT_EQ(DialogText("LbNotificationMessage"), Loc(game->engine(), "helpUs"));
  EXPECT_EQ(DialogText("LbYes"), Loc(game->engine(), "yes"));

  game->Play("0 click BtNo\n");  // declines
  EXPECT_EQ(Dialog(), nullptr);
  EXPECT_TRUE(Shown(*game, "MainMenu"));
  EXPECT_TRUE(Shown(*game, "BtRateUs"));
  // Declining stores nothing, which is why the question can return on visit 6.
  EXPECT_FALSE(StoredRateUs(*game));
  EXPECT_TRUE(game->engine().app().lastOpenedUrl().empty());

  // Visits 4 and 5.
  VisitMenuAgain(*game);
  VisitMenuAgain(*game);
  EXPECT_EQ(Dialog(), nullptr);
  VisitMenuAgain(*game);
  EXPECT_NE(Dialog(), nullptr) << "sixth visit";
}

TEST_F(MainMenuTest, AcceptingOpensTheStorePageAndHidesTheButtonForGood) {
  auto game = StartRun();
  VisitMenuAgain(*game);
  VisitMenuAgain(*game);
  ASSERT_NE(Dialog(), nullptr);
  game->Play("0 click BtYes\n");
  // The expected address is built from the game's own settings, so a changed bundle identifier
  // doesn't break the test.
  const std::string bundle = TitleSettingsService::Find(game->engine())->analytics.bundleIdentifier;
  EXPECT_EQ(game->engine().app().lastOpenedUrl(), "market://details?id=" + bundle);
  EXPECT_EQ(game->log().CountExact("market://details?id=" + bundle), 1);
  EXPECT_FALSE(Shown(*game, "BtRateUs"));
  EXPECT_TRUE(StoredRateUs(*game));
  EXPECT_EQ(Dialog(), nullptr);

  // Visits 4 to 6: the check after them falls on the sixth, where a player who declined is asked
  // again.
  for (int visit = 0; visit < 3; ++visit) VisitMenuAgain(*game);
  EXPECT_EQ(Dialog(), nullptr);
  EXPECT_FALSE(Shown(*game, "BtRateUs"));
  // Ends the run before the next opens the same folder; the stored answer is what has to survive.
  game.reset();

  auto later = StartRun();
  EXPECT_FALSE(Shown(*later, "BtRateUs")) << "hidden after a restart as well";
  for (int visit = 0; visit < 3; ++visit) VisitMenuAgain(*later);
  EXPECT_EQ(Dialog(), nullptr);
}

TEST_F(MainMenuTest, EachModeButtonStartsItsGame) {
  struct Case {
    const char* button;
    GameMode mode;
    bool traffic;
    bool checkpoint;
  };
  // Free mode expects both flags off, and the other two expect just their own, so a flag set by
  // the wrong button shows up.
  for (const Case& c : {Case{"BtFreeMode", GameMode::Free, false, false},
                        Case{"BtTrafficMode", GameMode::Traffic, true, false},
                        Case{"BtCheckpointMode", GameMode::Checkpoint, false, true}}) {
    SCOPED_TRACE(c.button);
    // A new run per button, because the click leaves the menu for the game scene.
    auto game = StartRun();
    game->Play(std::string("0 click BtDrive\n+0.2 click ") + c.button + "\n", 0);
    Manager_ScenarioLoader* loader = Manager_ScenarioLoader::instance();
    // Read before the wait for the game scene: the click itself must have set the mode and its
    // flags.
    EXPECT_EQ(loader->currentGameMode, c.mode);
    EXPECT_EQ(loader->isTrafficActivated(), c.traffic);
    EXPECT_EQ(loader->isCheckPointModeActivated(), c.checkpoint);
    EXPECT_TRUE(game->WaitForScene(GAME_SCENE));
    EXPECT_EQ(game->Find("MenuUI"), nullptr);
  }
}

}  // namespace
}  // namespace tarmac::e2e
