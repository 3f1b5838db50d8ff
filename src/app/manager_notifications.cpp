/*
 * Passes dialog requests on to the IngameNotifications component of the same object and, at start,
 * has LocalNotifications show and then renew its reminders. Both companions are looked up on
 * demand and cached. Code that knows only GameDialogs gets here through a finder installed during
 * static initialisation. Each dialog request goes through Dialogs(), which yields the companion or
 * null; with null the request is dropped.
 */
#include "app/manager_notifications.h"

#include "platform/core/log.h"

namespace tarmac {

namespace {

// The screens below the application frame reach the dialogs through GameDialogs.
const bool DIALOGS_FINDER_INSTALLED = [] {
  // Stores a function and not a pointer, because no manager exists yet when this initialiser runs;
  // instance() is asked each time the finder is called.
  GameDialogs::SetFinder([]() -> GameDialogs* { return Manager_Notifications::instance(); });
  return true;
}();

}  // namespace

// A failed lookup is not remembered: the next call searches again, so a companion added later is
// still found.
IngameNotifications* Manager_Notifications::ingameNotifications() {
  if (!ingameNotifications_) ingameNotifications_ = GetComponent<IngameNotifications>();
  return ingameNotifications_.Get();
}

LocalNotifications* Manager_Notifications::localNotifications() {
  if (!localNotifications_) localNotifications_ = GetComponent<LocalNotifications>();
  return localNotifications_.Get();
}

void Manager_Notifications::Start() {
  LocalNotifications* local = localNotifications();
  if (!local) {
    engine::Log::Warning("Manager_Notifications has no LocalNotifications on its object: no reminder is scheduled",
                         gameObject());
    return;
  }
  // What fell due while the game was closed is shown before the reminders are withdrawn.
  local->ShowDueNotifications();
  // Safe in either start order of the two components, since scheduling registers the channel
  // itself when LocalNotifications::Start has not run yet.
  local->ScheduleLocalNotification(LocalNotifications::LocalNotificationType::RewardReady);
}

// The flag silences only the log; the lookup is repeated on every request. It is never reset, so
// one manager reports a missing companion a single time.
IngameNotifications* Manager_Notifications::Dialogs() {
  IngameNotifications* dialogs = ingameNotifications();
  if (!dialogs && !warnedMissing_) {
    engine::Log::Error("Manager_Notifications has no IngameNotifications on its object: dialogs are not shown",
                       gameObject());
    warnedMissing_ = true;
  }
  return dialogs;
}

void Manager_Notifications::RequestOkIngameNotification(const std::string& message, const std::string& OKMessage) {
  if (IngameNotifications* dialogs = Dialogs()) dialogs->RequestOKIngameNotification(message, OKMessage);
}

// Without the companion neither callback runs, so a caller must not count on getting an answer.
// The optional texts and the callbacks arrive by value and are moved on; an empty optional is
// passed along as it is.
void Manager_Notifications::RequestYesNoIngameNotification(const std::string& title, const std::string& message,
                                                           std::optional<std::string> noMessage,
                                                           std::optional<std::string> yesMessage,
                                                           engine::UICallback noCallback,
                                                           engine::UICallback yesCallback) {
  if (IngameNotifications* dialogs = Dialogs())
    dialogs->RequestYesNoIngameNotification(title, message, std::move(noMessage), std::move(yesMessage),
                                            std::move(noCallback), std::move(yesCallback));
}

// Same forwarding rules as the plain yes/no request, including no callback when the companion is
// missing.
void Manager_Notifications::RequestFullScreenYesNoIngameNotification(const std::string& title,
                                                                     const std::string& message,
                                                                     std::optional<std::string> noMessage,
                                                                     std::optional<std::string> yesMessage,
                                                                     engine::UICallback noCallback,
                                                                     engine::UICallback yesCallback) {
  if (IngameNotifications* dialogs = Dialogs())
    dialogs->RequestFullScreenYesNoIngameNotification(title, message, std::move(noMessage), std::move(yesMessage),
                                                      std::move(noCallback), std::move(yesCallback));
}

}  // namespace tarmac
