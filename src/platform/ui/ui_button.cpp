/*
 * Turns touch notifications into button states and shows them as tints. The hover, press and drag
 * handlers pick a state, SetState works out its colour from the default colour, and Update carries
 * the fade there frame by frame. Awake must run first, because it ensures the collider and records
 * the default colour.
 */
#include "platform/ui/ui_button.h"

#include "platform/core/engine.h"
#include "platform/ui/ui_camera.h"
#include "platform/ui/ui_collider.h"
#include "platform/ui/ui_system.h"

namespace engine {

UIWidget* UIButton::target() const {
  if (UIWidget* w = tweenTarget.Get()) return w;
  return GetComponent<UIWidget>();
}

void UIButton::Awake() {
  UICollider::Ensure(gameObject());
  // Read before any tint is applied, or the tint would become the base colour.
  if (UIWidget* w = target()) defaultColor_ = w->color;
  interactable_ = startEnabled;
  if (!interactable_) SetInteractable(false);
}

void UIButton::SetDefaultColor(const Color& c) {
  defaultColor_ = c;
  SetState(state_, true);
}

Color UIButton::ColorFor(UIButtonState s) const {
  switch (s) {
    case UIButtonState::Hover: return defaultColor_ * hover;
    case UIButtonState::Pressed: return defaultColor_ * pressed;
    case UIButtonState::Disabled: return defaultColor_ * disabledColor;
    case UIButtonState::Normal: break;
  }
  return defaultColor_;
}

void UIButton::SetState(UIButtonState s, bool immediate) {
  state_ = s;
  UIWidget* w = target();
  if (!w) return;
  to_ = ColorFor(s);
  if (immediate || duration <= 0.0f) {
    w->color = to_;
    fade_ = 1.0f;
  } else {
    // Starts from the colour shown, so a change in mid-fade doesn't jump.
    from_ = w->color;
    fade_ = 0.0f;
  }
}

void UIButton::SetInteractable(bool on) {
  interactable_ = on;
  if (auto* c = GetComponent<UICollider>()) c->SetEnabled(on);
  SetState(on ? UIButtonState::Normal : UIButtonState::Disabled, true);
}

void UIButton::Update() {
  if (fade_ >= 1.0f) return;
  UIWidget* w = target();
  if (!w) return;
  // With a duration of 0.2, a 0.05 s frame adds 0.25, so the fade takes four frames.
  fade_ = std::min(1.0f, fade_ + engine().time().unscaledDeltaTime() / duration);
  w->color = glm::mix(from_, to_, fade_);
}

bool UIButton::IsPressedByCurrentTouch() const {
  UISystem* ui = UISystem::Find(engine());
  UITouch* t = ui ? ui->camera().currentTouch() : nullptr;
  return t && t->pressed == gameObject();
}

void UIButton::OnHover(bool isOver) {
  // A held button keeps its pressed look until the release or a drag out.
  if (!interactable_ || state_ == UIButtonState::Pressed) return;
  SetState(isOver ? UIButtonState::Hover : UIButtonState::Normal, false);
}

void UIButton::OnPress(bool isPressed) {
  if (!interactable_) return;
  if (isPressed) return SetState(UIButtonState::Pressed, false);
  UISystem* ui = UISystem::Find(engine());
  bool hovered = ui && ui->camera().hoveredObject() == gameObject();
  SetState(hovered ? UIButtonState::Hover : UIButtonState::Normal, false);
}

void UIButton::OnClick() {
  if (interactable_) onClick.Execute();
}

void UIButton::OnDragOver(GameObject*) {
  // A finger that landed elsewhere does not darken the button as it slides over.
  if (interactable_ && IsPressedByCurrentTouch()) SetState(UIButtonState::Pressed, false);
}

void UIButton::OnDragOut(GameObject*) {
  if (interactable_ && state_ != UIButtonState::Normal) SetState(UIButtonState::Normal, false);
}

}  // namespace engine
