/*
 * Keeps an on/off value and the exclusivity of its group, working from the toggle list in
 * UISystem. Toggles are listed from OnEnable to OnDisable, so a disabled one is neither found as
 * its group's active toggle nor switched off by the others.
 */
#include "platform/ui/ui_toggle.h"

#include "platform/core/engine.h"
#include "platform/ui/ui_collider.h"
#include "platform/ui/ui_system.h"

namespace engine {

void UIToggle::Awake() {
  UICollider::Ensure(gameObject());
  ShowValue();
}

void UIToggle::OnEnable() { UISystem::Of(engine()).RegisterToggle(this); }

void UIToggle::OnDisable() {
  // Find rather than Of, so that disabling a toggle does not install a new UI system.
  if (UISystem* ui = UISystem::Find(engine())) ui->UnregisterToggle(this);
}

UIToggle* UIToggle::GetActiveToggle(Engine& engine, int group) {
  UISystem* ui = UISystem::Find(engine);
  if (!ui || group == 0) return nullptr;
  for (UIToggle* t : ui->toggles())
    if (t->group == group && t->value_) return t;
  return nullptr;
}

void UIToggle::SetInitialValue(bool v) {
  value_ = v;
  ShowValue();
}

void UIToggle::Set(bool v, bool notify) {
  if (v == value_) return;
  if (v && group != 0)
    if (UISystem* ui = UISystem::Find(engine())) {
      // Copy: callbacks of the others may enable or disable toggles.
      std::vector<Ref<UIToggle>> others;
      for (UIToggle* t : ui->toggles())
        if (t != this && t->group == group && t->value_) others.emplace_back(t);
      // The others go off before value_ changes, so their callbacks still see this toggle off.
      for (auto& o : others)
        if (o) o->Set(false, notify);
    }
  value_ = v;
  ShowValue();
  if (notify) onChange.Execute();
}

void UIToggle::OnClick() {
  if (value_ && group != 0 && !optionCanBeNone) return;
  Set(!value_, true);
}

void UIToggle::ShowValue() {
  if (UIWidget* w = activeSprite.Get()) w->SetAlpha(value_ ? 1.0f : 0.0f);
}

}  // namespace engine
