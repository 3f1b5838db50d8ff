/*
 * Schedules notifications in a store and hands out those whose time has come. Send refuses a
 * notification whose channel is not in the store, so RegisterChannel has to come first. TakeDue
 * filters what Pending returns by the clock and marks each entry in the store before passing it
 * on. The clock can be replaced, and due times are compared in seconds since the epoch.
 */
#include "platform/notifications/notification_service.h"

#include <chrono>
#include <ctime>
#include <filesystem>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace engine {

namespace {

std::int64_t SystemNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string LocalTimeText(std::int64_t seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm local{};
  localtime_r(&t, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
  return buf;
}

}  // namespace

NotificationService::NotificationService(const std::string& dataDir)
    : store_(std::make_unique<NotificationStore>(std::filesystem::path(dataDir) / FILE_NAME)), clock_(SystemNow) {
  // A failed open is not reported here; Send finds out through IsOpen().
  store_->Open();
}

NotificationService& NotificationService::Of(Engine& engine) {
  if (auto* s = engine.GetSystem<NotificationService>()) return *s;
  return *engine.AddSystem(std::make_unique<NotificationService>(engine.app().persistentDataPath()));
}

void NotificationService::RegisterChannel(const NotificationChannel& channel) { store_->PutChannel(channel); }

void NotificationService::CancelAll() { store_->RemoveAll(); }

bool NotificationService::Send(const LocalNotification& notification) {
  if (!store_->IsOpen()) {
    Log::Error("NotificationService: no notification store, \"" + notification.title + "\" is not scheduled");
    return false;
  }
  if (!store_->Channel(notification.channelId)) {
    Log::Error("NotificationService: channel \"" + notification.channelId +
               "\" is not registered, the notification is not scheduled");
    return false;
  }
  // A notification may come back from Pending or TakeDue and be sent again, so the flag is cleared
  // on a copy. Its old id is not used: Add gives a new one.
  LocalNotification stored = notification;
  stored.shown = false;
  return store_->Add(stored).has_value();
}

std::vector<LocalNotification> NotificationService::Pending() {
  std::vector<LocalNotification> out;
  // The store's order by fire time is kept, as entries are only left out.
  for (LocalNotification& n : store_->All())
    if (!n.shown) out.push_back(std::move(n));
  return out;
}

std::vector<LocalNotification> NotificationService::TakeDue() {
  std::vector<LocalNotification> due;
  const std::int64_t now = Now();
  for (LocalNotification& n : Pending())
    if (n.fireTime <= now && store_->MarkShown(n.id)) {
      n.shown = true;
      due.push_back(std::move(n));
    }
  return due;
}

std::vector<std::string> NotificationService::Describe(const std::vector<LocalNotification>& notifications) {
  std::vector<std::string> lines;
  for (const LocalNotification& n : notifications)
    lines.push_back(std::to_string(n.id) + "  " + LocalTimeText(n.fireTime) + "  " +
                    (n.shown ? "shown    " : "scheduled") + "  [" + n.channelId + "]  " + n.title);
  return lines;
}

}  // namespace engine
