// The desktop notification service: channels, scheduling, cancelling, due notifications
// handed out once, and a store that survives restarts, corruption and a read-only folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/log.h"
#include "platform/notifications/notification_service.h"

namespace engine {
namespace {

// Gives each test a temporary folder of its own and captures the log. Services opened in one test
// share that folder, which is how a restart is played out.
class NotificationServiceTest : public ::testing::Test {
 protected:
  NotificationServiceTest() {
    // mkdtemp writes the chosen name over the X's, so it needs a writable buffer. It returns null
    // on failure, and dir then stays empty.
    std::string pattern = (std::filesystem::temp_directory_path() / "tarmac-notif-XXXXXX").string();
    if (char* made = mkdtemp(pattern.data())) dir = made;
  }
  ~NotificationServiceTest() override {
    // The error_code form reports a failure without throwing, as a throw from a destructor would
    // end the whole test run.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  // Builds a new service on the same folder with a clock fixed at now. The default of 1'000'000
  // lies before the 2'000'000 used for reminders, so those are not yet due.
  std::unique_ptr<NotificationService> Open(std::int64_t now = 1'000'000) {
    auto s = std::make_unique<NotificationService>(dir.string());
    s->SetClock([now] { return now; });
    return s;
  }
  static LocalNotification Reminder(std::int64_t at, const char* channel = "channel_id") {
    // The text is left unset, so the restart test can check that an empty field comes back empty.
    LocalNotification n;
    n.title = "Your reward is ready!";
    n.smallIcon = "small_icon";
    n.largeIcon = "large_icon";
    n.channelId = channel;
    n.fireTime = at;
    return n;
  }
  static const NotificationChannel CHANNEL;

  std::filesystem::path dir;
  LogCapture log;
};

const NotificationChannel NotificationServiceTest::CHANNEL{"channel_id", "Default Channel",
                                                           NotificationImportance::High, "Generic notifications"};

TEST_F(NotificationServiceTest, ANotificationNeedsItsChannelAndKeepsAllItsFieldsAcrossARestart) {
  {
    // The block ends the first service before a second one opens the same folder.
    auto s = Open();
    EXPECT_FALSE(s->Send(Reminder(2'000'000)));
    EXPECT_TRUE(log.Contains("channel \"channel_id\" is not registered"));
    // The refused reminder must leave nothing behind, or the count of one after the restart would
    // be two.
    EXPECT_TRUE(s->Pending().empty());
    s->RegisterChannel(CHANNEL);
    EXPECT_TRUE(s->Send(Reminder(2'000'000)));
  }
  auto s = Open();
  // The second service never registers the channel, so it can only have come from the stored data.
  const auto channel = s->store().Channel("channel_id");
  ASSERT_TRUE(channel);
  EXPECT_EQ(channel->name, "Default Channel");
  EXPECT_EQ(channel->importance, NotificationImportance::High);
  EXPECT_EQ(channel->description, "Generic notifications");
  const auto pending = s->Pending();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].title, "Your reward is ready!");
  EXPECT_EQ(pending[0].text, "");
  EXPECT_EQ(pending[0].smallIcon, "small_icon");
  EXPECT_EQ(pending[0].largeIcon, "large_icon");
  EXPECT_EQ(pending[0].fireTime, 2'000'000);
}

TEST_F(NotificationServiceTest, DueNotificationsAreHandedOutOnceAndCancelAllRemovesShownOnesToo) {
  // With the clock at 5'000, the reminders for 4'000 and 5'000 are due, as a fire time equal to
  // now counts, and the one for 9'000 is not.
  auto s = Open(5'000);
  s->RegisterChannel(CHANNEL);
  s->Send(Reminder(4'000));
  s->Send(Reminder(5'000));
  s->Send(Reminder(9'000));
  const auto due = s->TakeDue();
  ASSERT_EQ(due.size(), 2u);
  EXPECT_EQ(due[0].fireTime, 4'000);
  EXPECT_TRUE(s->TakeDue().empty()) << "a shown notification is not shown again";
  ASSERT_EQ(s->Pending().size(), 1u);
  // Handed-out reminders leave the pending list but stay in the store: one pending, three stored.
  // That is why CancelAll has something to remove beyond the pending one.
  EXPECT_EQ(s->store().All().size(), 3u);
  s->CancelAll();
  EXPECT_TRUE(s->store().All().empty());
  EXPECT_TRUE(s->store().Channel("channel_id")) << "channels stay registered";
}

TEST_F(NotificationServiceTest, ACorruptStoreIsMovedAsideAndTheServiceStartsAfresh) {
  {
    // The bytes must be in place before the service is opened, so that it meets them as its
    // existing store.
    std::ofstream f(dir / NotificationService::FILE_NAME, std::ios::binary);
    f << "this is not a database, just some bytes that fill the first page of the file..........";
  }
  auto s = Open();
  EXPECT_TRUE(s->store().IsOpen());
  EXPECT_TRUE(log.Contains("moved aside"));
  EXPECT_TRUE(std::filesystem::exists(dir / "notifications.db.corrupt"));
  s->RegisterChannel(CHANNEL);
  // Sending works only if a usable store has replaced the damaged one, not merely if the old file
  // was renamed.
  EXPECT_TRUE(s->Send(Reminder(2'000'000)));
  EXPECT_EQ(s->Pending().size(), 1u);
}

TEST_F(NotificationServiceTest, AFolderThatCannotBeMadeKeepsRemindersInMemoryWithOneWarning) {
  // The data folder's place is taken by a file: no store can be made there (root too). The
  // settings stores keep their changes in memory then, and so do the reminders.
  std::ofstream(dir / "blocked") << "a file, not a folder";
  // Built directly because Open uses the fixture's folder itself, while this path must run into
  // the file.
  NotificationService s((dir / "blocked").string());
  EXPECT_TRUE(s.store().IsOpen());
  s.RegisterChannel(CHANNEL);
  EXPECT_TRUE(s.Send(Reminder(2'000'000)));
  EXPECT_EQ(s.Pending().size(), 1u);
  s.CancelAll();
  EXPECT_TRUE(s.Pending().empty());
  // Counted after registering, sending and cancelling, so a warning repeated at each change would
  // fail here. The next two counts rule out any other warning or error.
  EXPECT_EQ(log.CountContaining("cannot be written"), 1);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_TRUE(std::filesystem::is_regular_file(dir / "blocked"));
}

}  // namespace
}  // namespace engine
