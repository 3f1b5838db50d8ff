#pragma once
#include "platform/ui/ui_button.h"

namespace tarmac {

// A button that takes over the press when a finger that pressed another control slides
// onto it, so a thumb can roll from the brake onto the gas without lifting.
// Sliding off it does nothing: the press stays until the finger lifts or reaches
// another such button.
class UISlideButton : public engine::UIButton {
 public:
  void OnDragOver(engine::GameObject* dragged) override;
  void OnDragOut(engine::GameObject* dragged) override;
  void RedirectDragOver();
};

}  // namespace tarmac
