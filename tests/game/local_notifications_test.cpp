// The reminder's scheduling on its own object: the unsupported types leave the earlier
// notifications alone; the reward-ready one replaces them.
#include <gtest/gtest.h>

#include "app/local_notifications.h"
#include "platform/notifications/notification_service.h"
#include "scene_flow_fixture.h"

namespace tarmac::testing {
namespace {

using Type = LocalNotifications::LocalNotificationType;

TEST(LocalNotificationsTest, OnlyTheRewardReadyTypeTouchesTheServiceAndTheOthersLogTheirError) {
  // Declared before the engine, so the directory is removed only after the engine is gone.
  FreshDataDir data;
  engine::testing::TestEngine t;
  t->app().SetPersistentDataPath(data.path());
  engine::NotificationService& service = engine::NotificationService::Of(t.engine());
  // A fixed clock makes the fire time at the end exact.
  service.SetClock([] { return 1'000'000; });
  auto* local = t.Create("Manager_Notifications")->AddComponent<LocalNotifications>();
  t.Step();
  local->ScheduleLocalNotification(Type::RewardReady);
  local->ScheduleRewardReadyNotification();  // without withdrawing: two now
  // Two is the useful starting point: 2 means untouched, 1 means replaced and 0 would mean
  // withdrawn without a new one.
  ASSERT_EQ(service.Pending().size(), 2u);

  struct Row { Type type; const char* error; };
  // The cast 7 matches none of the types handled by name, so it ends in the error for unknown
  // types.
  const Row rows[] = {{Type::None, "Se ha intentado programar una notificacion local de tipo None."},
                      {static_cast<Type>(7), "Se ha intentado programar una notificacion local de tipo desconocido."}};
  for (const Row& r : rows) {
    t.log.Clear();
    local->ScheduleLocalNotification(r.type);
    EXPECT_EQ(t.log.CountExact(r.error), 1);
    // Together with the exact count above, this rules out a second, different error.
    EXPECT_EQ(t.log.Count(engine::LogLevel::Error), 1);
    EXPECT_EQ(service.Pending().size(), 2u) << "the earlier notifications stay";
  }
  local->ScheduleLocalNotification(Type::RewardReady);
  const auto pending = service.Pending();
  ASSERT_EQ(pending.size(), 1u);
  // 10080 minutes times 60 is 604800 seconds, seven days, so the reminder is due at 1604800.
  EXPECT_EQ(pending[0].fireTime, 1'000'000 + 10080 * 60);
  EXPECT_EQ(pending[0].channelId, "channel_id");
  EXPECT_EQ(pending[0].smallIcon, "small_icon");
  EXPECT_EQ(pending[0].largeIcon, "large_icon");
  EXPECT_EQ(pending[0].text, "");
}

}  // namespace
}  // namespace tarmac::testing
