#pragma once
#include "platform/core/math.h"
#include "platform/ui/ui_tweener.h"

namespace engine {

class UIWidget;

// Tweens the colour of the widget on its object from `from` to `to`.
class TweenColor : public UITweener {
 public:
  Color from{1, 1, 1, 1};
  Color to{1, 1, 1, 1};

  Color value() const;
  // Starts (or restarts) a colour tween on `go` from the colour shown now to `to`,
  // replacing any colour tween running there. A duration of 0 applies `to` at once.
  static TweenColor* Begin(GameObject* go, float duration, const Color& to);

 protected:
  void OnUpdate(float factor, bool finished) override;
};

}  // namespace engine
