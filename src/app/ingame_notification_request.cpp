/*
 * Turns a queued request into a dialog: Create copies the template under the UI root, and the
 * subclass's Initialize finds its own dialog component and fills it. A false result means the copy
 * is of the wrong kind or missing, and the caller is left to Dispose of it.
 */
#include "app/ingame_notification_request.h"

#include "app/ingame_notification_object.h"
#include "platform/core/game_object.h"
#include "platform/core/engine.h"
#include "platform/ui/ui_root.h"

namespace tarmac {

bool IngameNotificationRequest::Create(engine::GameObject*& created, engine::UIRoot& uiRoot) {
  engine::Engine& engine = uiRoot.engine();
  created = engine.Instantiate(notificationTemplate, &uiRoot.transform());
  // Recorded before the filling is tried, so that Dispose can also remove a copy that Initialize
  // turned down.
  notificationInstance = created;
  return Initialize(created);
}

void IngameNotificationRequest::Dispose() {
  if (engine::GameObject* go = notificationInstance.Get()) go->engine().Destroy(go);
  notificationInstance.Reset();
}

bool OKIngameNotificationRequest::Initialize(engine::GameObject* instance) {
  auto* dialog = instance ? instance->GetComponent<OKIngameNotificationObject>() : nullptr;
  if (!dialog) return false;
  IngameNotificationObject::SetCallerText(dialog->lbMessage.Get(), message);
  IngameNotificationObject::SetCallerText(dialog->lbOK.Get(), okMessage);
  return true;
}

bool YesNoIngameNotificationRequest::Initialize(engine::GameObject* instance) {
  auto* dialog = instance ? instance->GetComponent<YesNoIngameNotficationObject>() : nullptr;
  if (!dialog) return false;
  IngameNotificationObject::SetCallerText(dialog->lbTitle.Get(), title);
  if (engine::GameObject* band = dialog->titleBand.Get()) band->SetActive(!title.empty());
  IngameNotificationObject::SetCallerText(dialog->lbMessage.Get(), message);
  // Only nullopt keeps the template's label; an empty string that is present blanks the button.
  if (yesText) IngameNotificationObject::SetCallerText(dialog->lbYes.Get(), *yesText);
  if (noText) IngameNotificationObject::SetCallerText(dialog->lbNo.Get(), *noText);
  // Only stored here. The dialog attaches them to its buttons in its own Initialize, run from
  // Start, so they must be set before then.
  dialog->yesFunction = yesFunction;
  dialog->noFunction = noFunction;
  return true;
}

}  // namespace tarmac
