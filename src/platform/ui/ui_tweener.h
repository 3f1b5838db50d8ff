#pragma once
#include "platform/core/component.h"
#include "platform/ui/ui_callback.h"

namespace engine {

enum class UITweenStyle { Once, Loop, PingPong };
enum class UITweenMethod { Linear, EaseIn, EaseOut, EaseInOut };

// Base of the tweens: a factor that runs from 0 to 1 in `duration` seconds (after
// `delay` the first time) and is applied by the derived tween. The component is
// enabled while it plays: a Once tween that reaches its end (1 going forward, 0 in
// reverse) applies the end value, disables itself and runs `onFinished`. A tween that
// is enabled in a scene file plays forward from the start.
//
// Time is real time when `ignoreTimeScale` (the default: menus animate while the game is
// paused), else game time. The factor advances in Update by that frame's time.
class UITweener : public Component {
 public:
  float duration = 1.0f;
  float delay = 0.0f;
  UITweenStyle style = UITweenStyle::Once;
  UITweenMethod method = UITweenMethod::Linear;
  bool ignoreTimeScale = true;
  UICallbackList onFinished;

  float tweenFactor() const { return factor_; }
  bool playingForward() const { return direction_ > 0; }

  void PlayForward() { Play(true); }
  void PlayReverse() { Play(false); }
  // Continues from the current factor in that direction and enables the tween.
  void Play(bool forward);
  // Back to the start of the current direction (0 forward, 1 in reverse), delay again.
  void ResetToBeginning();
  // ResetToBeginning in that direction, then play.
  void PlayFromStart(bool forward);
  // Applies the value at `factor` (0..1) now.
  void Sample(float factor, bool finished);

  void Start() override { Sample(factor_, false); }
  void Update() override;

  static float Ease(UITweenMethod m, float t);

 protected:
  // Applies the eased factor.
  virtual void OnUpdate(float factor, bool finished) = 0;

 private:
  float factor_ = 0.0f;
  float direction_ = 1.0f;
  float delayLeft_ = -1.0f;  // -1: not yet armed
};

}  // namespace engine
