#pragma once
#include <optional>
#include <string>

#include "app/ingame_notifications.h"
#include "app/local_notifications.h"
#include "game_base/game_dialogs.h"
#include "game_base/singleton.h"
#include "platform/core/object.h"
#include "platform/ui/ui_callback.h"

namespace tarmac {

// The dialogs' entry point for every screen: forwards each request to the
// IngameNotifications companion on the same persistent object. Texts arrive already
// localised; an empty optional button text keeps the template's label. Once before its
// first frame it also has its LocalNotifications companion move the weekly reminder.
class Manager_Notifications : public Singleton<Manager_Notifications>, public GameDialogs {
 public:
  // Taken from this object on first use, and again if it was destroyed.
  IngameNotifications* ingameNotifications();
  LocalNotifications* localNotifications();

  void RequestOkIngameNotification(const std::string& message, const std::string& OKMessage) override;
  void RequestYesNoIngameNotification(const std::string& title, const std::string& message,
                                      std::optional<std::string> noMessage, std::optional<std::string> yesMessage,
                                      engine::UICallback noCallback, engine::UICallback yesCallback) override;
  void RequestFullScreenYesNoIngameNotification(const std::string& title, const std::string& message,
                                                std::optional<std::string> noMessage,
                                                std::optional<std::string> yesMessage, engine::UICallback noCallback,
                                                engine::UICallback yesCallback) override;

 void Start() override;

 private:
  // Logs once and returns null when the companion is missing.
  IngameNotifications* Dialogs();

  engine::Ref<IngameNotifications> ingameNotifications_;
  engine::Ref<LocalNotifications> localNotifications_;
  bool warnedMissing_ = false;
};

}  // namespace tarmac
