// The real screens in a run that draws only the frames that show something new, as a
// window does: the consent screen, the main menu once its car rests, the quit question
// and the pause card (once its list of other games comes to rest) go still, and input
// or a load brings the frames back.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/manager_notifications.h"
#include "app/ingame_notifications.h"
#include "menus/manager_game_menu.h"
#include "menus/menu_car_turntable.h"
#include "menus/widgets/auto_scroll.h"
#include "scripted_game.h"
#include "platform/physics/rigidbody.h"
#include <cstdio>

namespace tarmac::e2e {
namespace {

constexpr int MENU_SCENE = 1;

class StillScreensTest : public ::testing::Test {
 protected:
  std::unique_ptr<ScriptedGame> Start(bool consentGiven, bool physics = false) {
    auto game = std::make_unique<ScriptedGame>(dir.path(),
                                               ScriptedGame::Options{.consentGiven = consentGiven, .physics = physics});
    game->engine().SetSkipUnchangedFrames(true);
    return game;
  }
  static bool StillFrame(ScriptedGame& game) {
    const engine::ScreenActivity& a = game.engine().activity();
    return !game.engine().drewLastFrame() && !a.busy() && !a.changed();
  }
  // Runs frames until `run` in a row drew nothing and had nothing going on.
  static bool SettlesStill(ScriptedGame& game, int run = 30, int maxFrames = 1200) {
    int still = 0;
    for (int i = 0; i < maxFrames && still < run; ++i) {
      game.Step();
      still = StillFrame(game) ? still + 1 : 0;
    }
    return still >= run;
  }
  // Frames drawn of the next `frames`.
  static int DrawnOf(ScriptedGame& game, int frames) {
    int drawn = 0;
    for (int i = 0; i < frames; ++i) {
      game.Step();
      drawn += game.engine().drewLastFrame() ? 1 : 0;
    }
    return drawn;
  }

  TempDataDir dir;
};

TEST_F(StillScreensTest, TheConsentScreenGoesStillAndAcceptingDrawsOnToTheMenu) {
  auto game = Start(false);
  ASSERT_TRUE(SettlesStill(*game)) << "the consent screen keeps drawing";
  game->Play("0 click BtAccept\n", 0);
  ASSERT_TRUE(game->WaitForScene(MENU_SCENE));
  EXPECT_GT(DrawnOf(*game, 10), 8) << "the menu's car turns";
}

TEST_F(StillScreensTest, TheMenuGoesStillOnceItsCarRestsAndTheQuitQuestionToo) {
  auto game = Start(true);
  ASSERT_TRUE(game->WaitForScene(MENU_SCENE));
  game->Step(2);
  auto* turntable = game->engine().FindObjectOfType<MenuCarTurntable>();
  ASSERT_NE(turntable, nullptr);
  EXPECT_EQ(DrawnOf(*game, 20), 20) << "every frame of the turning car is drawn";
  turntable->turnSeconds = 0;
  ASSERT_TRUE(SettlesStill(*game)) << "the resting menu keeps drawing";

  game->Play("0 click BtDrive\n", 0);
  EXPECT_GT(DrawnOf(*game, 5), 0) << "a click shows the modes";
  ASSERT_TRUE(SettlesStill(*game)) << "the mode cards keep drawing";
  game->Play("0 key Escape\n");  // back to the menu
  game->Play("0 key Escape\n");  // the quit question
  Manager_Notifications* n = Manager_Notifications::instance();
  ASSERT_TRUE(n && n->ingameNotifications() && n->ingameNotifications()->currentNotificationInstance.Get())
      << "no quit question";
  ASSERT_TRUE(SettlesStill(*game)) << "the quit question keeps drawing";
}

TEST_F(StillScreensTest, ThePauseCardGoesStillAndResumingDrawsAgain) {
  auto game = Start(true, true);
  ASSERT_TRUE(game->WaitForScene(MENU_SCENE));
  ASSERT_TRUE(game->DriveUntilSetUp("BtFreeMode"));
  // Paused at speed, between two physics steps: the car is shown between its last two poses.
  game->Play("0 press BtGas\n+3 release BtGas\n+0 click BtPause\n", 0);
  ASSERT_TRUE(Manager_GameMenu::instance()->gameIsPaused);
  // The card's list of other games scrolls by itself: that moves, and is drawn.
  std::vector<AutoScroll*> scrolling = game->engine().FindObjectsOfType<AutoScroll>();
  ASSERT_FALSE(scrolling.empty());
  EXPECT_EQ(DrawnOf(*game, 20), 20);
  // Nothing else on the paused game moves: with the list stopped, the frames stop.
  for (AutoScroll* s : scrolling) s->SetEnabled(false);
  ASSERT_TRUE(SettlesStill(*game)) << "the pause card keeps drawing";
  // Left alone, the list itself comes to rest; the card shown again scrolls again.
  for (AutoScroll* s : scrolling) {
    s->restAfterSeconds = 0.5f;
    s->SetEnabled(true);
  }
  EXPECT_GT(DrawnOf(*game, 10), 8);
  ASSERT_TRUE(SettlesStill(*game)) << "the list keeps scrolling";
  game->Play("0 click BtResume\n", 0);
  EXPECT_FALSE(Manager_GameMenu::instance()->gameIsPaused);
  EXPECT_GT(DrawnOf(*game, 5), 0);
  game->Play("0 click BtPause\n", 0);
  EXPECT_EQ(DrawnOf(*game, 20), 20) << "the list scrolls again on a new pause";
}

}  // namespace
}  // namespace tarmac::e2e
