/*
 * Turns the finger's place on the track into a snapped 0..1 value and shows it on the foreground
 * and the thumb. A press or drag goes through FollowFinger to ValueAt and then Set, which stores,
 * shows and notifies in that order. The position comes from the UI camera, so the drag delta goes
 * unused.
 */
#include "platform/ui/ui_slider.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/ui/ui_collider.h"
#include "platform/ui/ui_sprite.h"
#include "platform/ui/ui_system.h"

namespace engine {

void UISlider::Awake() {
  UICollider::Ensure(gameObject());
  ShowValue();
}

float UISlider::Snap(float v) const {
  v = Clamp01(v);
  // With 5 steps the values lie 0.25 apart: 0.6 * 4 = 2.4 rounds to 2, which gives 0.5.
  if (numberOfSteps > 1) v = std::round(v * (numberOfSteps - 1)) / float(numberOfSteps - 1);
  return v;
}

void UISlider::SetInitialValue(float v) {
  value_ = Snap(v);
  ShowValue();
}

void UISlider::Set(float v, bool notify) {
  v = Snap(v);
  // Compared after snapping, so a drag that stays within one step runs no callbacks.
  if (v == value_) return;
  value_ = v;
  ShowValue();
  if (notify) onChange.Execute();
}

float UISlider::ValueAt(Vec2 p) const {
  auto* track = GetComponent<UIWidget>();
  if (!track) return value_;
  Vec3 local = transform().InverseTransformPoint(Vec3(p, 0));
  Rect r = track->localRect();
  if (direction == UISliderDirection::Horizontal) return r.width > 0 ? Clamp01((local.x - r.x) / r.width) : 0.0f;
  return r.height > 0 ? Clamp01((local.y - r.y) / r.height) : 0.0f;
}

void UISlider::FollowFinger() {
  if (UISystem* ui = UISystem::Find(engine())) SetValue(ValueAt(ui->camera().lastTouchPosition()));
}

void UISlider::OnPress(bool isPressed) {
  if (isPressed) FollowFinger();
}

void UISlider::OnDrag(Vec2) { FollowFinger(); }

void UISlider::ShowValue() {
  if (auto* s = dynamic_cast<UISprite*>(foreground.Get())) s->SetFillAmount(value_);
  UIWidget* track = GetComponent<UIWidget>();
  UIWidget* t = thumb.Get();
  if (!track || !t) return;
  Rect r = track->localRect();
  Vec3 p = t->transform().localPosition();
  if (direction == UISliderDirection::Horizontal) p.x = r.x + value_ * r.width;
  else p.y = r.y + value_ * r.height;
  t->transform().SetLocalPosition(p);
}

}  // namespace engine
