#pragma once
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "app/ingame_notification_request.h"
#include "platform/core/component.h"
#include "platform/core/field_traits.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"
#include "platform/ui/ui_callback.h"

namespace engine {
class UIRoot;
}

namespace tarmac {

// Pop-up dialogs drawn over whatever scene is loaded: a notice with one button, a yes/no
// question, and the same question over the whole screen. Requests queue up and show one
// at a time in the order they came; closing one shows the next. The queue sits on the
// persistent notifications object, so a dialog still open when a scene is replaced is
// made again in the next scene, one frame after it has loaded.
class IngameNotifications : public engine::Component {
 public:
  engine::TemplateRef notificationOKTemplate;
  engine::TemplateRef notificationYesNoTemplate;
  engine::TemplateRef notificationFullScreenYesNoTemplate;

  // The dialog on screen, or none.
  engine::Ref<engine::GameObject> currentNotificationInstance;

  void RequestOKIngameNotification(const std::string& message, const std::string& okMessage);
  void RequestYesNoIngameNotification(const std::string& title, const std::string& message,
                                      std::optional<std::string> noMessage, std::optional<std::string> yesMessage,
                                      engine::UICallback noCallback, engine::UICallback yesCallback);
  void RequestFullScreenYesNoIngameNotification(const std::string& title, const std::string& message,
                                                std::optional<std::string> noMessage,
                                                std::optional<std::string> yesMessage, engine::UICallback noCallback,
                                                engine::UICallback yesCallback);

  // Shows the head of the queue, dropping requests whose dialog cannot be made.
  void ShowNext();
  // Removes the dialog on screen with its request, then shows the next one.
  void CloseCurrent();

  // The first live UI root, kept until it goes away; none when no scene has one.
  engine::UIRoot* uiRoot();

  // Requests waiting, the one on screen included.
  std::size_t pendingCount() const { return pendingNotifications_.size(); }
  const IngameNotificationRequest* head() const {
    return pendingNotifications_.empty() ? nullptr : pendingNotifications_.front().get();
  }

  static constexpr const char* ROUTINE_SHOW_AFTER_LOAD = "ShowNextAfterSceneLoad";

  void Awake() override;
  void OnDestroy() override;

 private:
  void Enqueue(std::unique_ptr<IngameNotificationRequest> request);
  bool DialogOnScreen() const { return static_cast<bool>(currentNotificationInstance); }
  void OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode mode);
  engine::Routine ShowNextAfterSceneLoad();

  std::deque<std::unique_ptr<IngameNotificationRequest>> pendingNotifications_;
  engine::Ref<engine::UIRoot> uiRoot_;
  bool listening_ = false;
};

}  // namespace tarmac
