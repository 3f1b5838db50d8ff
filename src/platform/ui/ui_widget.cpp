/*
 * Works out whether a widget shows and where its rectangle lies, computed afresh from the
 * transform on each call.
 */
#include "platform/ui/ui_widget.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/ui/ui_system.h"

namespace engine {

bool UIWidget::isVisible() const {
  if (!gameObject() || !gameObject()->activeInHierarchy() || !isActiveAndEnabled()) return false;
  // The walk starts at the widget itself, so its own flag counts as well as those above it.
  for (Transform* t = &transform(); t; t = t->parent())
    if (auto* w = t->gameObject()->GetComponent<UIWidget>(); w && !w->visible) return false;
  return true;
}

void UIWidget::GetWorldCorners(Vec3 out[4]) const {
  const Rect r = localRect();
  const Mat4& m = transform().localToWorldMatrix();
  // Corners run from the local bottom left through top left and top right to bottom right.
  out[0] = Vec3(m * Vec4(r.x, r.y, 0, 1));
  out[1] = Vec3(m * Vec4(r.x, r.yMax(), 0, 1));
  out[2] = Vec3(m * Vec4(r.xMax(), r.yMax(), 0, 1));
  out[3] = Vec3(m * Vec4(r.xMax(), r.y, 0, 1));
}

Vec3 UIWidget::worldCenter() const { return transform().TransformPoint(localCenter()); }

Rect UIWidget::screenRect() const {
  Vec3 c[4];
  GetWorldCorners(c);
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  // Rotation can make any corner the outermost, so all four are compared: a 100 by 100 widget
  // turned 45 degrees gives a box about 141 wide.
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, c[i].x), x1 = std::max(x1, c[i].x);
    y0 = std::min(y0, c[i].y), y1 = std::max(y1, c[i].y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

UISystem* UIWidget::ui() const { return UISystem::Find(engine()); }

}  // namespace engine
