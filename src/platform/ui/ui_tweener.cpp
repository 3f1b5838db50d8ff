/*
 * Advances a linear 0..1 factor by each frame's time and passes its eased value to the derived
 * tween through Sample. Easing never changes the stored factor, so a tween reversed midway goes on
 * from the same place.
 */
#include "platform/ui/ui_tweener.h"

#include <cmath>

#include "platform/core/engine.h"

namespace engine {

float UITweener::Ease(UITweenMethod m, float t) {
  t = Clamp01(t);
  switch (m) {
    case UITweenMethod::EaseIn: return t * t;
    case UITweenMethod::EaseOut: return 1 - (1 - t) * (1 - t);
    case UITweenMethod::EaseInOut: return t * t * (3 - 2 * t);
    case UITweenMethod::Linear: break;
  }
  return t;
}

void UITweener::Play(bool forward) {
  direction_ = forward ? 1.0f : -1.0f;
  if (delayLeft_ < 0) delayLeft_ = delay;
  SetEnabled(true);
  Sample(factor_, false);
}

void UITweener::ResetToBeginning() {
  factor_ = direction_ > 0 ? 0.0f : 1.0f;
  delayLeft_ = delay;
  Sample(factor_, false);
}

void UITweener::PlayFromStart(bool forward) {
  direction_ = forward ? 1.0f : -1.0f;
  ResetToBeginning();
  SetEnabled(true);
}

void UITweener::Sample(float f, bool finished) {
  factor_ = Clamp01(f);
  OnUpdate(Ease(method, factor_), finished);
}

void UITweener::Update() {
  // Enabled means playing, its delay included: the frames go on until it ends.
  engine().activity().Busy();
  float dt = ignoreTimeScale ? engine().time().unscaledDeltaTime() : engine().time().deltaTime();
  if (delayLeft_ < 0) delayLeft_ = delay;
  if (delayLeft_ > 0) {
    delayLeft_ -= dt;
    if (delayLeft_ > 0) return;
    // Time beyond the delay goes to the tween: with 0.01 s left, a 0.03 s frame advances it by
    // 0.02 s.
    dt = -delayLeft_;
    delayLeft_ = 0;
  }
  const float step = duration > 0 ? dt / duration : 1.0f;
  float f = factor_ + step * direction_;
  if (style == UITweenStyle::Once) {
    if ((direction_ > 0 && f >= 1.0f) || (direction_ < 0 && f <= 0.0f)) {
      Sample(direction_ > 0 ? 1.0f : 0.0f, true);
      // Disabled before the callbacks run, so one that plays the tween again leaves it enabled.
      SetEnabled(false);
      onFinished.Execute();
      return;
    }
  } else if (style == UITweenStyle::Loop) {
    // 1.25 wraps to 0.25 and, in reverse, -0.25 to 0.75.
    f -= std::floor(f);
  } else {
    // Bounce off either end, keeping the time that went past it.
    while (f > 1.0f || f < 0.0f) {
      // A long frame can bounce twice: 2.3 becomes -0.3, then 0.3, and the direction ends as it
      // began.
      f = f > 1.0f ? 2.0f - f : -f;
      direction_ = -direction_;
    }
  }
  Sample(f, false);
}

}  // namespace engine
