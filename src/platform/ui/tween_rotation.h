#pragma once
#include "platform/core/math.h"
#include "platform/ui/ui_tweener.h"

namespace engine {

// Tweens its object's local rotation between two sets of Euler angles (degrees), angle
// by angle, so 0 to 360 is one full turn. Works on any object: doors in the world as
// well as widgets.
class TweenRotation : public UITweener {
 public:
  Vec3 from{0, 0, 0};
  Vec3 to{0, 0, 0};

  static TweenRotation* Begin(GameObject* go, float duration, const Vec3& toEuler);

 protected:
  void OnUpdate(float factor, bool finished) override;
};

}  // namespace engine
