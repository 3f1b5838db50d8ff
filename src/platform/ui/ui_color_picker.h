#pragma once
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/ui_callback.h"
#include "platform/ui/ui_event_handler.h"
#include "platform/ui/ui_widget.h"

namespace engine {

// Picks a colour from the palette drawn by the widget on its object (the atlas sprite
// "color_picker"): hue runs left to right; the upper half goes from white at the top to
// the full colour in the middle, the lower half from the full colour to black at the
// bottom. A finger pressing or dragging on it selects the colour under it; Select(colour)
// from code makes that exact colour current and moves the marker to the nearest place
// on the palette. `onChange` runs after every selection.
class UIColorPicker : public Component, public UIEventHandler {
 public:
  Ref<UIWidget> selectionWidget;
  UICallbackList onChange;

  const Color& value() const { return value_; }
  // The palette's colour at (u, v), both 0..1 from the bottom-left.
  static Color Sample(Vec2 uv);
  // Where on the palette a colour is closest to (u, v from the bottom-left).
  static Vec2 FindPosition(const Color& c);

  void Select(const Color& c);
  void Select(Vec2 uv);
  Vec2 selectedPosition() const { return position_; }
  // As scene files give it: no callbacks.
  void SetInitialValue(const Color& c);

  void Awake() override;
  void OnPress(bool isPressed) override;
  void OnDrag(Vec2 delta) override;

 private:
  void FollowFinger();
  void PlaceMarker();
  Color value_{1, 1, 1, 1};
  Vec2 position_{0, 1};
};

}  // namespace engine
