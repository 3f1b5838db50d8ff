#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_widget.h"

namespace tarmac {

// A reminder shown inside the game: slides in at the top of the screen, stays a few
// seconds in real time (a paused game does not hold it) and goes.
class NotificationToast : public engine::Component {
 public:
  engine::Ref<engine::UIWidget> body;
  engine::Ref<engine::UILabel> lbTitle;
  engine::Ref<engine::UILabel> lbText;
  float showSeconds = 5.0f;
  float fadeSeconds = 0.5f;

  void Show(const std::string& title, const std::string& text);
  const std::string& shownTitle() const { return title_; }

  void Update() override;

 private:
  std::string title_;
  float age_ = 0;
};

}  // namespace tarmac
