#pragma once
#include <optional>
#include <string>

#include "game_base/upward_link.h"
#include "platform/ui/ui_callback.h"

namespace tarmac {

// The in-game dialogs as the screens below the application frame see them: a message
// with OK, a yes/no question in a window or over the whole screen. Texts arrive already
// localised; an empty optional button text keeps the template's label. The dialog
// manager is the one implementation.
class GameDialogs : public UpwardLink<GameDialogs> {
 public:
  virtual void RequestOkIngameNotification(const std::string& message, const std::string& OKMessage) = 0;
  virtual void RequestYesNoIngameNotification(const std::string& title, const std::string& message,
                                              std::optional<std::string> noMessage,
                                              std::optional<std::string> yesMessage, engine::UICallback noCallback,
                                              engine::UICallback yesCallback) = 0;
  virtual void RequestFullScreenYesNoIngameNotification(const std::string& title, const std::string& message,
                                                        std::optional<std::string> noMessage,
                                                        std::optional<std::string> yesMessage,
                                                        engine::UICallback noCallback,
                                                        engine::UICallback yesCallback) = 0;

 protected:
  ~GameDialogs() = default;
};

}  // namespace tarmac
