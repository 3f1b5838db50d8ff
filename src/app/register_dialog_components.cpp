/*
 * Connects the consent screen, the notification managers, the toast and the dialog objects to
 * scene loading. Each type is entered in the registry under a string, and each listed member is
 * tied to a field name by a member pointer. Button actions take a second path, through the static
 * UIMethodTable instead of the registry passed in. The strings are the contract with the scene
 * files, so renaming a C++ member does not change them, while editing a string does.
 */
#include "app/register_dialog_components.h"

#include "app/gdpr.h"
#include "app/ingame_notification_object.h"
#include "app/ingame_notifications.h"
#include "app/local_notifications.h"
#include "app/manager_notifications.h"
#include "app/notification_toast.h"
#include "platform/core/component_registration.h"
#include "platform/core/component_registry.h"
#include "platform/ui/ui_callback.h"

namespace tarmac {

void RegisterDialogComponents(engine::ComponentRegistry& r) {
  r.Register<GDPR>("GDPR")
      .Field("spFlags", &GDPR::spFlags)
      .Field("lbTitle", &GDPR::lbTitle)
      .Field("spSpanish", &GDPR::spSpanish)
      .Field("spEnglish", &GDPR::spEnglish)
      .Field("spPortuguese", &GDPR::spPortuguese)
      .Field("termsUrl", &GDPR::termsUrl)
      .Field("privacyUrl", &GDPR::privacyUrl);
  // Each action is keyed by type name and method name, and the type name repeats the one
  // registered above, so the two strings have to change together.
  engine::UIMethodTable::Register<GDPR>("GDPR", "AcceptGDPR", &GDPR::AcceptGDPR);
  engine::UIMethodTable::Register<GDPR>("GDPR", "CloseApp", &GDPR::CloseApp);
  engine::UIMethodTable::Register<GDPR>("GDPR", "OpenTerms", &GDPR::OpenTerms);
  engine::UIMethodTable::Register<GDPR>("GDPR", "OpenPrivacy", &GDPR::OpenPrivacy);
  engine::UIMethodTable::Register<GDPR>("GDPR", "ChangeLanguage", &GDPR::ChangeLanguage);

  r.Register<Manager_Notifications>("Manager_Notifications");
  r.Register<IngameNotifications>("IngameNotifications")
      .Field("notificationOKTemplate", &IngameNotifications::notificationOKTemplate)
      .Field("notificationYesNoTemplate", &IngameNotifications::notificationYesNoTemplate)
      .Field("notificationFullScreenYesNoTemplate", &IngameNotifications::notificationFullScreenYesNoTemplate);
  r.Register<LocalNotifications>("LocalNotifications").Field("toastTemplate", &LocalNotifications::toastTemplate);
  // Only the settings are exposed; the title and age stay private run-time state. The two ranges
  // are independent of each other: with showSeconds 2 and fadeSeconds 4 the fade start is -2, so
  // the toast opens at alpha 0.5.
  r.Register<NotificationToast>("NotificationToast")
      .Field("body", &NotificationToast::body)
      .Field("lbTitle", &NotificationToast::lbTitle)
      .Field("lbText", &NotificationToast::lbText)
      .Field("showSeconds", &NotificationToast::showSeconds, engine::FieldRange{0, 3600})
      .Field("fadeSeconds", &NotificationToast::fadeSeconds, engine::FieldRange{0, 3600});
  r.Register<OKIngameNotificationObject>("OKIngameNotificationObject")
      .Field("lbMessage", &OKIngameNotificationObject::lbMessage)
      .Field("btOK", &OKIngameNotificationObject::btOK)
      .Field("lbOK", &OKIngameNotificationObject::lbOK);
  // Scene files have to use exactly this spelling of the type name, which matches the class.
  r.Register<YesNoIngameNotficationObject>("YesNoIngameNotficationObject")
      .Field("lbTitle", &YesNoIngameNotficationObject::lbTitle)
      .Field("lbMessage", &YesNoIngameNotficationObject::lbMessage)
      .Field("btYes", &YesNoIngameNotficationObject::btYes)
      .Field("btNo", &YesNoIngameNotficationObject::btNo)
      .Field("lbYes", &YesNoIngameNotficationObject::lbYes)
      .Field("lbNo", &YesNoIngameNotficationObject::lbNo)
      .Field("titleBand", &YesNoIngameNotficationObject::titleBand);
}

}  // namespace tarmac
