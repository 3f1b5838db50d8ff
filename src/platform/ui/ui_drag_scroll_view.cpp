/*
 * Passes presses and drags on its object to a scroll view, looked up through the parents when none
 * is set, and gives the object a collider so touches can reach it.
 */
#include "platform/ui/ui_drag_scroll_view.h"

#include "platform/core/game_object.h"
#include "platform/ui/ui_collider.h"

namespace engine {

void UIDragScrollView::Awake() { UICollider::Ensure(gameObject()); }

UIScrollView* UIDragScrollView::target() {
  if (!scrollView) scrollView = gameObject()->GetComponentInParent<UIScrollView>();
  return scrollView.Get();
}

void UIDragScrollView::OnPress(bool isPressed) {
  if (UIScrollView* sv = target()) sv->Press(isPressed);
}

void UIDragScrollView::OnDrag(Vec2 delta) {
  if (UIScrollView* sv = target()) sv->Drag(delta);
}

}  // namespace engine
