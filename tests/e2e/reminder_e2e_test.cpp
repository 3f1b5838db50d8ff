// The weekly reminder in the running game: every start moves it, a development build
// brings it a minute ahead, a reminder that fell due while the game was closed shows as
// a toast at the next start, and `tarmac --notifications` lists what is scheduled.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/notification_toast.h"
#include "platform/notifications/notification_service.h"
#include "platform/storage/preferences.h"
#include "platform/ui/ui_system.h"
#include "scripted_game.h"

namespace tarmac::e2e {
namespace {

constexpr std::int64_t DAY = 24 * 3600;
constexpr std::int64_t MONDAY = 1'800'000'000;  // some start time, seconds since the epoch

class ReminderE2ETest : public ::testing::Test {
 protected:
  // A start of the game at `now`, run until its menu.
  std::unique_ptr<ScriptedGame> StartAt(std::int64_t now, bool dev = false) {
    auto game = std::make_unique<ScriptedGame>(dir.path(), ScriptedGame::Options{.consentGiven = true});
    game->engine().app().SetDevelopmentBuild(dev);
    engine::NotificationService::Of(game->engine()).SetClock([now] { return now; });
    EXPECT_TRUE(game->WaitForScene(1));
    game->Step(2);
    return game;
  }
  static std::vector<engine::LocalNotification> Pending(ScriptedGame& game) {
    return engine::NotificationService::Of(game.engine()).Pending();
  }

  TempDataDir dir;
};

TEST_F(ReminderE2ETest, TwoStartsADayApartLeaveOneReminderAWeekAfterTheSecondInThePlayersLanguage) {
  {
    auto game = StartAt(MONDAY);
    const auto pending = Pending(*game);
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].fireTime, MONDAY + 7 * DAY);
    EXPECT_EQ(pending[0].title, engine::UISystem::Of(game->engine()).localization().Get("rewardIsReady"));
    game->Play("0 key Escape\n");  // nothing else changes it
  }
  {
    auto game = StartAt(MONDAY + DAY);
    const auto pending = Pending(*game);
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].fireTime, MONDAY + DAY + 7 * DAY);
    EXPECT_EQ(pending[0].channelId, "channel_id");
    EXPECT_EQ(game->Find("NotificationToast"), nullptr) << "nothing was due";
  }
  // In Spanish (set in the pause menu of an earlier run): the title follows.
  {
    auto game = StartAt(MONDAY + 2 * DAY);
    engine::Preferences::Of(game->engine()).scrambled().SetInt("language", 1);
  }
  auto game = StartAt(MONDAY + 3 * DAY);
  const auto pending = Pending(*game);
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].title, "¡Tu recompensa está lista! Vuelve a conducir.");
}

TEST_F(ReminderE2ETest, ADevelopmentBuildSchedulesItAMinuteAheadAndADueOneShowsAsAToastNextStart) {
  { StartAt(MONDAY, /*dev=*/true); }
  {
    auto game = std::make_unique<ScriptedGame>(dir.path(), ScriptedGame::Options{.consentGiven = true});
    const auto pending = engine::NotificationService::Of(game->engine()).Pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].fireTime, MONDAY + 60);
  }
  auto game = StartAt(MONDAY + 120);
  engine::GameObject* toast = game->Find("NotificationToast");
  ASSERT_NE(toast, nullptr) << "the reminder fell due while the game was closed";
  EXPECT_EQ(toast->GetComponent<NotificationToast>()->shownTitle(),
            engine::UISystem::Of(game->engine()).localization().Get("rewardIsReady"));
  game->Step(60 * 6);
  EXPECT_EQ(game->Find("NotificationToast"), nullptr) << "gone after a few seconds";
  const auto pending = Pending(*game);
  ASSERT_EQ(pending.size(), 1u) << "and the next reminder is scheduled";
  EXPECT_EQ(pending[0].fireTime, MONDAY + 120 + 7 * DAY);
}

#ifdef TARMAC_EXECUTABLE
TEST_F(ReminderE2ETest, TheExecutableListsTheScheduledReminder) {
  { StartAt(MONDAY); }
  const std::string command = std::string(TARMAC_EXECUTABLE) + " --notifications --data-dir " + dir.path().string();
  FILE* p = popen(command.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[256];
  while (std::fgets(buf, sizeof buf, p)) out += buf;
  EXPECT_EQ(pclose(p), 0);
  EXPECT_NE(out.find("scheduled"), std::string::npos) << out;
  EXPECT_NE(out.find("[channel_id]"), std::string::npos) << out;
  EXPECT_NE(out.find("Your reward is ready!"), std::string::npos) << out;
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
}
#endif

}  // namespace
}  // namespace tarmac::e2e
