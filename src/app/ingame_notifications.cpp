/*
 * Keeps a first-in, first-out queue of dialog requests and shows the head one under a live UI
 * root. A request stays at the head until its dialog is closed, so the queue holds what is needed
 * to rebuild the dialog after a scene change. Enqueue, CloseCurrent and the scene-load routine all
 * lead to ShowNext, which expects no dialog to be on screen.
 */
#include "app/ingame_notifications.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/ui_root.h"

namespace tarmac {

using engine::Log;

void IngameNotifications::Awake() {
  if (!listening_) {
    engine().scenes().sceneLoaded.Add([this](engine::Scene s, engine::LoadSceneMode m) { OnSceneLoaded(s, m); },
                                      this);
    listening_ = true;
  }
}

void IngameNotifications::OnDestroy() {
  if (listening_) engine().scenes().sceneLoaded.RemoveOwner(this);
  listening_ = false;
  // The dialogs belong to their scenes' UI roots and go with them.
  pendingNotifications_.clear();
}

engine::UIRoot* IngameNotifications::uiRoot() {
  // A root that was destroyed or switched off is dropped and searched for again, so a new scene's
  // root is picked up without any notice.
  if (!uiRoot_ || !uiRoot_->isActiveAndEnabled()) {
    uiRoot_.Reset();
    std::vector<engine::UIRoot*> roots = engine::UIRoot::List(engine());
    if (!roots.empty()) uiRoot_ = roots.front();
  }
  return uiRoot_.Get();
}

void IngameNotifications::RequestOKIngameNotification(const std::string& message, const std::string& okMessage) {
  Enqueue(std::make_unique<OKIngameNotificationRequest>(notificationOKTemplate, message, okMessage));
}

void IngameNotifications::RequestYesNoIngameNotification(const std::string& title, const std::string& message,
                                                         std::optional<std::string> noMessage,
                                                         std::optional<std::string> yesMessage,
                                                         engine::UICallback noCallback,
                                                         engine::UICallback yesCallback) {
  // The parameters here put no before yes, while the request's constructor takes yes before no, so
  // both pairs are swapped on the way. Keep the texts and the callbacks in step, or a button gets
  // the other one's action.
  Enqueue(std::make_unique<YesNoIngameNotificationRequest>(notificationYesNoTemplate, title, message,
                                                           std::move(yesMessage), std::move(noMessage),
                                                           std::move(yesCallback), std::move(noCallback)));
}

void IngameNotifications::RequestFullScreenYesNoIngameNotification(const std::string& title,
                                                                   const std::string& message,
                                                                   std::optional<std::string> noMessage,
                                                                   std::optional<std::string> yesMessage,
                                                                   engine::UICallback noCallback,
                                                                   engine::UICallback yesCallback) {
  // Swaps the no and yes pairs in the same way as the plain question; only the template differs.
  Enqueue(std::make_unique<YesNoIngameNotificationRequest>(notificationFullScreenYesNoTemplate, title, message,
                                                           std::move(yesMessage), std::move(noMessage),
                                                           std::move(yesCallback), std::move(noCallback)));
}

void IngameNotifications::Enqueue(std::unique_ptr<IngameNotificationRequest> request) {
  pendingNotifications_.push_back(std::move(request));
  // With a dialog up, the request just waits; CloseCurrent gets to it in its turn.
  if (!DialogOnScreen()) ShowNext();
}

void IngameNotifications::ShowNext() {
  engine::UIRoot* root = uiRoot();
  // Without a root nothing is lost: the requests stay queued until the next Enqueue, CloseCurrent
  // or single scene load tries again.
  if (!root) return;
  // Ends at the first dialog that can be made. With a bad request A ahead of a good B, A is
  // disposed of and popped, then B is shown and stays at the head.
  while (!pendingNotifications_.empty()) {
    IngameNotificationRequest& request = *pendingNotifications_.front();
    engine::GameObject* created = nullptr;
    if (request.Create(created, *root)) {
      currentNotificationInstance = created;
      return;
    }
    // A copy that could not be filled would sit on screen with no way to close it.
    Log::Error("Dialog template " + request.notificationTemplate.path +
               " has no dialog of the requested kind; the request is dropped");
    request.Dispose();
    pendingNotifications_.pop_front();
  }
}

void IngameNotifications::CloseCurrent() {
  if (!pendingNotifications_.empty()) {
    pendingNotifications_.front()->Dispose();
    pendingNotifications_.pop_front();
  }
  // Cleared before ShowNext, which may find an empty queue or no root; a later Enqueue then sees
  // that the screen is free.
  currentNotificationInstance.Reset();
  ShowNext();
}

void IngameNotifications::OnSceneLoaded(engine::Scene /*scene*/, engine::LoadSceneMode mode) {
  // An additive load, unlike a single one, does not replace the scenes already there, so the open
  // dialog is left alone.
  if (mode != engine::LoadSceneMode::Single) return;
  StartRoutine(ShowNextAfterSceneLoad(), ROUTINE_SHOW_AFTER_LOAD);
}

engine::Routine IngameNotifications::ShowNextAfterSceneLoad() {
  // The old scene's dialog went with its UI root; its request is still at the head, so
  // the same dialog comes back under the new root.
  co_await engine::NextFrame{};
  // Checked again after the wait, because a request queued during that frame may already have
  // shown the head.
  if (!DialogOnScreen()) ShowNext();
}

}  // namespace tarmac
