/*
 * Schedules the reward reminder with the notification service and shows overdue reminders as
 * toasts. Starting the component only registers the channel; scheduling and showing wait for a
 * caller. A schedule request passes the type check, withdraws what is still queued, then builds
 * and sends the new reminder, registering the channel first if needed. Showing takes the due
 * entries from the service and copies the toast template for each, or logs the title when no
 * template is set. It has to run before scheduling, which withdraws the earlier notifications.
 */
#include "app/local_notifications.h"

#include "app/config_local_notifications.h"
#include "app/notification_toast.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/notifications/notification_service.h"
#include "platform/ui/ui_system.h"

namespace tarmac {

using engine::Log;
using engine::NotificationService;

void LocalNotifications::Start() { RegisterChannel(); }

void LocalNotifications::RegisterChannel() {
  if (channelRegistered_) return;
  NotificationService::Of(engine()).RegisterChannel(
      {Config_LocalNotifications::CHANNEL_ID, Config_LocalNotifications::CHANNEL_NAME,
       engine::NotificationImportance::High, Config_LocalNotifications::CHANNEL_DESCRIPTION});
  channelRegistered_ = true;
}

void LocalNotifications::ScheduleLocalNotification(LocalNotificationType type) {
  if (type != LocalNotificationType::RewardReady) {
    Log::Error(type == LocalNotificationType::None
                   ? "Se ha intentado programar una notificacion local de tipo None."
                   : "Se ha intentado programar una notificacion local de tipo desconocido.");
    return;
  }
  // Comes after the type check, so a rejected type leaves the queued reminders alone.
  // ScheduleRewardReadyNotification withdraws nothing itself.
  NotificationService::Of(engine()).CancelAll();
  ScheduleRewardReadyNotification();
}

void LocalNotifications::ScheduleRewardReadyNotification() {
  RegisterChannel();
  NotificationService& service = NotificationService::Of(engine());
  engine::LocalNotification n;
  n.title = engine::UISystem::Of(engine()).localization().Get(Config_LocalNotifications::REWARD_READY_TITLE_KEY);
  n.smallIcon = Config_LocalNotifications::SMALL_ICON;
  n.largeIcon = Config_LocalNotifications::LARGE_ICON;
  n.channelId = Config_LocalNotifications::CHANNEL_ID;
  const int minutes = engine().app().isDevelopmentBuild() ? Config_LocalNotifications::REWARD_READY_DELAY_DEV
                                                          : Config_LocalNotifications::REWARD_READY_DELAY;
  // The delay is in minutes and fireTime in seconds: 1 minute gives Now() + 60. The cast makes the
  // product 64-bit.
  n.fireTime = service.Now() + std::int64_t(minutes) * 60;
  service.Send(n);
}

void LocalNotifications::ShowDueNotifications() {
  for (const engine::LocalNotification& n : NotificationService::Of(engine()).TakeDue()) ShowToast(n);
}

void LocalNotifications::ShowToast(const engine::LocalNotification& notification) {
  if (toastTemplate.empty()) {
    Log::Info("Reminder due: " + notification.title);
    return;
  }
  engine::GameObject* go = engine().Instantiate(toastTemplate);
  NotificationToast* toast = go ? go->GetComponentInChildren<NotificationToast>() : nullptr;
  if (!toast) {
    Log::Warning("The reminder toast template has no NotificationToast: \"" + notification.title + "\" not shown");
    // The copy already exists at this point, so it is removed instead of being left behind without
    // a toast to drive it.
    if (go) engine().Destroy(go);
    return;
  }
  // Lets the toast outlive a scene change that comes while it is showing.
  engine().DontDestroyOnLoad(go);
  toast->Show(notification.title, notification.text);
}

}  // namespace tarmac
