#pragma once
#include <optional>
#include <string>

#include "platform/core/field_traits.h"
#include "platform/core/object.h"
#include "platform/ui/ui_callback.h"

namespace engine {
class GameObject;
class UIRoot;
}  // namespace engine

namespace tarmac {

// One queued dialog: which template to copy and what to fill it with. The request stays
// at the head of the queue while its dialog is on screen, so that a scene change can make
// the same dialog again under the next scene's UI root.
class IngameNotificationRequest {
 public:
  explicit IngameNotificationRequest(engine::TemplateRef notificationTemplate)
      : notificationTemplate(std::move(notificationTemplate)) {}
  virtual ~IngameNotificationRequest() = default;

  engine::TemplateRef notificationTemplate;
  engine::Ref<engine::GameObject> notificationInstance;

  // Copies the template under the root's object and fills it. The copy lands in
  // `created` even when it cannot be filled, so the caller can see what was made.
  virtual bool Create(engine::GameObject*& created, engine::UIRoot& uiRoot);
  // Fills the dialog; false when it is not a dialog of this request's kind.
  virtual bool Initialize(engine::GameObject* instance) = 0;
  // Destroys the dialog made for this request, if it is still there.
  virtual void Dispose();
};

// A notice with one button.
class OKIngameNotificationRequest : public IngameNotificationRequest {
 public:
  OKIngameNotificationRequest(engine::TemplateRef notificationTemplate, std::string message, std::string okMessage)
      : IngameNotificationRequest(std::move(notificationTemplate)),
        message(std::move(message)),
        okMessage(std::move(okMessage)) {}

  std::string message;
  std::string okMessage;

  bool Initialize(engine::GameObject* instance) override;
};

// A question with a yes and a no button. A text left empty (nullopt) keeps the
// template's button label; a function left invalid keeps the template's callbacks.
class YesNoIngameNotificationRequest : public IngameNotificationRequest {
 public:
  YesNoIngameNotificationRequest(engine::TemplateRef notificationTemplate, std::string title, std::string message,
                                 std::optional<std::string> yesText, std::optional<std::string> noText,
                                 engine::UICallback yesFunction, engine::UICallback noFunction)
      : IngameNotificationRequest(std::move(notificationTemplate)),
        title(std::move(title)),
        message(std::move(message)),
        yesText(std::move(yesText)),
        noText(std::move(noText)),
        yesFunction(std::move(yesFunction)),
        noFunction(std::move(noFunction)) {}

  std::string title;
  std::string message;
  std::optional<std::string> yesText;
  std::optional<std::string> noText;
  engine::UICallback yesFunction;
  engine::UICallback noFunction;

  bool Initialize(engine::GameObject* instance) override;
};

}  // namespace tarmac
