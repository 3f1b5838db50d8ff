#pragma once
#include "platform/core/component.h"
#include "platform/ui/ui_callback.h"
#include "platform/ui/ui_event_handler.h"

namespace engine {

// Turns the UI camera's notifications on its object into callback lists, for objects
// that need no component of their own (carousel elements, drag areas).
class UIEventTrigger : public Component, public UIEventHandler {
 public:
  UICallbackList onHoverOver, onHoverOut;
  UICallbackList onPress, onRelease, onClick;
  UICallbackList onDragStart, onDrag, onDragEnd, onDragOver, onDragOut;

  void Awake() override;
  void OnHover(bool isOver) override { (isOver ? onHoverOver : onHoverOut).Execute(); }
  void OnPress(bool isPressed) override { (isPressed ? onPress : onRelease).Execute(); }
  void OnClick() override { onClick.Execute(); }
  void OnDragStart() override { onDragStart.Execute(); }
  void OnDrag(Vec2) override { onDrag.Execute(); }
  void OnDragEnd() override { onDragEnd.Execute(); }
  void OnDragOver(GameObject*) override { onDragOver.Execute(); }
  void OnDragOut(GameObject*) override { onDragOut.Execute(); }
};

}  // namespace engine
