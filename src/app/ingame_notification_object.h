#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_callback.h"
#include "platform/ui/ui_label.h"

namespace tarmac {

// The component on the root of a dialog template. Its request fills the labels right
// after the copy is made; the buttons are wired once before the dialog's first frame.
class IngameNotificationObject : public engine::Component {
 public:
  void Start() override { Initialize(); }
  virtual void Initialize() = 0;

  // Takes the dialog off the screen and shows the next one in the queue. A dialog that is
  // no longer the one on screen (a stale copy) closes nothing, so it cannot drop the
  // request of the dialog that replaced it.
  void Close();

  // Puts a text the caller has already localised on a label; the label's own key is
  // dropped so a language change does not overwrite it.
  static void SetCallerText(engine::UILabel* label, const std::string& text);
};

// One message and one button that closes the notice.
class OKIngameNotificationObject : public IngameNotificationObject {
 public:
  engine::Ref<engine::UILabel> lbMessage;
  engine::Ref<engine::UIButton> btOK;
  engine::Ref<engine::UILabel> lbOK;

  void Initialize() override;
  void OK() { Close(); }
};

// A question: the caller's function runs first, then the dialog closes.
class YesNoIngameNotficationObject : public IngameNotificationObject {
 public:
  engine::Ref<engine::UILabel> lbTitle;
  engine::Ref<engine::UILabel> lbMessage;
  engine::Ref<engine::UIButton> btYes;
  engine::Ref<engine::UIButton> btNo;
  engine::Ref<engine::UILabel> lbYes;
  engine::Ref<engine::UILabel> lbNo;
  // The decoration that frames the title (a full-screen dialog's band): put away with
  // the title when a question comes without one, so no empty band is left over it.
  engine::Ref<engine::GameObject> titleBand;
  engine::UICallback yesFunction;
  engine::UICallback noFunction;

  void Initialize() override;
};

}  // namespace tarmac
