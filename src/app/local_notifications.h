#pragma once
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/field_traits.h"

namespace engine {
struct LocalNotification;
}

namespace tarmac {

// The weekly reminder that brings the player back, through the device's notification
// service: on every start the earlier notifications are withdrawn and one reward-ready
// reminder is scheduled a week ahead (a minute ahead in a development build). On desktop
// a reminder whose time came while the game was closed shows as a toast at the next start.
class LocalNotifications : public engine::Component {
 public:
  enum class LocalNotificationType : std::int32_t { None = 0, RewardReady = 1 };

  // The toast for a reminder that fell due while the game was closed (desktop).
  engine::TemplateRef toastTemplate;

  void ScheduleLocalNotification(LocalNotificationType type);
  void ScheduleRewardReadyNotification();
  // Shows, once each, the reminders that fell due since the last start.
  void ShowDueNotifications();

  void Start() override;

 private:
  // The channel goes to the service before the first notification, whichever of this
  // component and its manager runs its first frame first.
  void RegisterChannel();
  void ShowToast(const engine::LocalNotification& notification);

  bool channelRegistered_ = false;
};

}  // namespace tarmac
