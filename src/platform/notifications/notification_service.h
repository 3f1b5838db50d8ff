#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/notifications/local_notification.h"
#include "platform/notifications/notification_channel.h"
#include "platform/notifications/notification_store.h"

namespace engine {

class Engine;

// The device's local notification service as the game sees it: channels, notifications
// scheduled for a time, cancelling all of the application's notifications. On desktop the
// scheduled notifications live in a store in the data folder (the system would keep them
// on a phone); those whose time has come while the game was closed are handed out once
// by TakeDue, so the game can show them in its own way at the next start.
class NotificationService : public EngineSystem {
 public:
  static constexpr const char* FILE_NAME = "notifications.db";
  using Clock = std::function<std::int64_t()>;  // seconds since the epoch

  explicit NotificationService(const std::string& dataDir);

  void RegisterChannel(const NotificationChannel& channel);
  // Scheduled and already shown alike.
  void CancelAll();
  // False (and one log line) when the channel was never registered or the store cannot
  // be written.
  bool Send(const LocalNotification& notification);
  // Every notification still to be shown, by fire time.
  std::vector<LocalNotification> Pending();
  // The notifications due by now and not yet shown, marked as shown.
  std::vector<LocalNotification> TakeDue();

  std::int64_t Now() const { return clock_(); }
  // Tests move time; the default is the system clock.
  void SetClock(Clock clock) { clock_ = std::move(clock); }
  NotificationStore& store() { return *store_; }

  // The engine's service, added on first use at the application's data path.
  static NotificationService& Of(Engine& engine);
  // Lines for `tarmac --notifications`: one per stored notification.
  static std::vector<std::string> Describe(const std::vector<LocalNotification>& notifications);

 private:
  std::unique_ptr<NotificationStore> store_;
  Clock clock_;
};

}  // namespace engine
