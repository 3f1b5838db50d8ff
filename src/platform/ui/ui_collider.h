#pragma once
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/sprite_batch.h"

namespace engine {

// Makes an object touchable: the UI camera's hit test only finds objects with an
// enabled collider, and only where they are drawn (inside the clip of their panels,
// topmost first). By default it covers the object's widget exactly; without a widget,
// or with `autoSize` off, it is `size` units around `center`. Interactive components
// (buttons, toggles, sliders, event triggers...) add one to their object when it has
// none.
class UICollider : public Component {
 public:
  bool autoSize = true;
  Vec2 size{100, 100};
  Vec2 center{0, 0};

  // In the object's local units, x, y the bottom-left corner.
  Rect localRect() const;
  // Screen point (pixels from the bottom-left) inside the rectangle, rotation included.
  bool Contains(Vec2 screenPoint) const;

  // The object's collider, added when it has none.
  static UICollider* Ensure(GameObject* go);
};

}  // namespace engine
