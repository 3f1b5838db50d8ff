#pragma once
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/ui_event_handler.h"

namespace engine {
class UISprite;
}

namespace tarmac {

class SelectionButtons;

// One button of a group of which exactly one is current: the current one fades to its
// normal colour, the others to a dimmed colour (the pause screen's control types).
class SelectableButton : public engine::Component, public engine::UIEventHandler {
 public:
  engine::Ref<SelectionButtons> selectionButtons;
  engine::Ref<engine::UISprite> sprite;
  engine::Color defaultColor{1, 1, 1, 1};
  engine::Color disableColor{0.5f, 0.5f, 0.5f, 1};
  float transitionDuration = 0.2f;

  void OnClick() override;
  void SetActive(bool active);
};

}  // namespace tarmac
