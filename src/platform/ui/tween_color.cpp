/*
 * Fades a widget's colour; Begin reuses the object's tween component, so a new fade takes over
 * from the old one.
 */
#include "platform/ui/tween_color.h"

#include "platform/core/game_object.h"
#include "platform/ui/ui_widget.h"

namespace engine {

Color TweenColor::value() const {
  auto* w = GetComponent<UIWidget>();
  return w ? w->color : from;
}

void TweenColor::OnUpdate(float f, bool) {
  if (auto* w = GetComponent<UIWidget>()) w->color = glm::mix(from, to, f);
}

TweenColor* TweenColor::Begin(GameObject* go, float duration, const Color& to) {
  if (!go) return nullptr;
  auto* t = go->GetComponent<TweenColor>();
  if (!t) t = go->AddComponent<TweenColor>();
  t->from = t->value();
  t->to = to;
  t->duration = duration;
  t->style = UITweenStyle::Once;
  t->PlayFromStart(true);
  // Finishes before Begin returns, so an onFinished handler added to the returned tween afterwards
  // misses this run.
  if (duration <= 0.0f) {
    t->Sample(1.0f, true);
    t->SetEnabled(false);
    t->onFinished.Execute();
  }
  return t;
}

}  // namespace engine
