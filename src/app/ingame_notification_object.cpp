/*
 * Wires a dialog's buttons to its closing and passes that closing on to the notification queue.
 * Initialize runs from Start, after the request has filled in texts and callbacks; a click then
 * reaches Close, which lets the queue drop the request and show the next.
 */
#include "app/ingame_notification_object.h"

#include "app/manager_notifications.h"
#include "platform/core/log.h"

namespace tarmac {

void IngameNotificationObject::SetCallerText(engine::UILabel* label, const std::string& text) {
  if (!label) return;
  label->key.clear();
  label->SetText(text);
}

void IngameNotificationObject::Close() {
  Manager_Notifications* manager = Manager_Notifications::instance();
  IngameNotifications* dialogs = manager ? manager->ingameNotifications() : nullptr;
  if (!dialogs) {
    // No queue to report to: at least take this dialog away.
    engine().Destroy(gameObject());
    return;
  }
  if (dialogs->currentNotificationInstance.Get() != gameObject()) {
    engine::Log::Warning("A dialog that is no longer on screen was closed; the queue is left as it is", gameObject());
    engine().Destroy(gameObject());
    return;
  }
  dialogs->CloseCurrent();
}

void OKIngameNotificationObject::Initialize() {
  if (!btOK) {
    engine::Log::Warning("OK dialog without its button: it cannot be closed by the player", gameObject());
    return;
  }
  // The handler holds a reference it can test, not a bare pointer, so a click does nothing once
  // the dialog is gone.
  engine::Ref<OKIngameNotificationObject> self(this);
  btOK->onClick.Add([self] {
    if (self) self->OK();
  });
}

void YesNoIngameNotficationObject::Initialize() {
  engine::Ref<YesNoIngameNotficationObject> self(this);
  auto close = [self] {
    if (self) self->Close();
  };
  if (btNo) {
    // Set must come before Add: it replaces the template's callbacks and would also drop the close
    // handler. The caller's function therefore runs while the dialog is still open.
    if (noFunction.IsValid()) btNo->onClick.Set(noFunction);
    btNo->onClick.Add(close);
  }
  if (btYes) {
    if (yesFunction.IsValid()) btYes->onClick.Set(yesFunction);
    btYes->onClick.Add(close);
  }
  if (!btNo || !btYes) engine::Log::Warning("Yes/no dialog with a button missing", gameObject());
}

}  // namespace tarmac
