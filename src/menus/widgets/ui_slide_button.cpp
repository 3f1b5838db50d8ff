/*
 * When a touch is dragged onto this button, the press is moved from the control that held it to
 * the one now under the finger, with the old one released before the new one is pressed.
 */
#include "menus/widgets/ui_slide_button.h"

#include "platform/core/engine.h"
#include "platform/ui/ui_camera.h"

namespace tarmac {

void UISlideButton::OnDragOver(engine::GameObject*) { RedirectDragOver(); }

void UISlideButton::OnDragOut(engine::GameObject*) {}

void UISlideButton::RedirectDragOver() {
  engine::UITouch* touch = engine::UICamera::Main(engine()).currentTouch();
  if (!touch) return;
  engine::GameObject* current = touch->current.Get();
  engine::GameObject* pressed = touch->pressed.Get();
  if (!current || current == pressed) return;
  if (pressed)
    if (auto* b = pressed->GetComponent<engine::UIButton>()) b->SetState(engine::UIButtonState::Normal, true);
  engine::UICamera::SendPress(pressed, false);
  // The touch now belongs to the new control, so further drags over it stop at the check above.
  touch->pressed = current;
  if (auto* b = current->GetComponent<engine::UIButton>()) b->SetState(engine::UIButtonState::Pressed, true);
  engine::UICamera::SendPress(current, true);
}

}  // namespace tarmac
