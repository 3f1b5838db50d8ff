/*
 * Maps a screen point into the object's local space and tests it there against the widget's
 * rectangle or the collider's own, so rotation and scale need no separate handling.
 */
#include "platform/ui/ui_collider.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/ui/ui_widget.h"

namespace engine {

Rect UICollider::localRect() const {
  if (autoSize)
    if (auto* w = GetComponent<UIWidget>()) return w->localRect();
  return {center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y};
}

bool UICollider::Contains(Vec2 p) const {
  Vec3 local = transform().InverseTransformPoint(Vec3(p, 0));
  if (!std::isfinite(local.x) || !std::isfinite(local.y)) return false;  // scaled to nothing
  Rect r = localRect();
  // Edges count as inside, so two touching rectangles both contain a point on their shared border.
  return local.x >= r.x && local.x <= r.xMax() && local.y >= r.y && local.y <= r.yMax();
}

UICollider* UICollider::Ensure(GameObject* go) {
  if (!go) return nullptr;
  if (auto* c = go->GetComponent<UICollider>()) return c;
  return go->AddComponent<UICollider>();
}

}  // namespace engine
