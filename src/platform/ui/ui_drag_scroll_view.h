#pragma once
#include "platform/core/component.h"
#include "platform/ui/ui_event_handler.h"
#include "platform/ui/ui_scroll_view.h"

namespace engine {

// Put on the content of a scroll view (list items, a background): pressing and dragging
// the object scrolls the view. Without `scrollView` set it uses the nearest one above.
class UIDragScrollView : public Component, public UIEventHandler {
 public:
  Ref<UIScrollView> scrollView;

  UIScrollView* target();
  void Awake() override;
  void OnPress(bool isPressed) override;
  void OnDrag(Vec2 delta) override;
};

}  // namespace engine
