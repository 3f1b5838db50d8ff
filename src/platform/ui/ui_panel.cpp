/*
 * Works out the panel's clip region and draws its optional background. UILayout takes
 * screenClipRect while visiting a clipping panel and hands it down to the panel's descendants.
 */
#include "platform/ui/ui_panel.h"

#include <algorithm>

#include "platform/ui/ui_draw_context.h"

namespace engine {

Rect UIPanel::localClipRect() const {
  Rect r = localRect();
  r.x += clipOffset.x;
  r.y += clipOffset.y;
  return r;
}

Rect UIPanel::screenClipRect() const {
  const Rect r = localClipRect();
  const Mat4& m = transform().localToWorldMatrix();
  Vec2 lo(1e30f), hi(-1e30f);
  // All four corners are transformed, so a rotated panel yields the upright box around it.
  for (Vec2 p : {Vec2(r.x, r.y), Vec2(r.xMax(), r.y), Vec2(r.x, r.yMax()), Vec2(r.xMax(), r.yMax())}) {
    Vec2 w = Vec2(m * Vec4(p, 0, 1));
    lo = glm::min(lo, w), hi = glm::max(hi, w);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool UIPanel::IsVisible(const Rect& screenRect) const {
  Rect i = Rect::Intersect(screenClipRect(), screenRect);
  return !clipping || (i.width > 0 && i.height > 0);
}

void UIPanel::Fill(UIDrawContext& ctx) {
  if (backgroundSprite.empty()) return;
  ctx.SlicedSprite(*this, backgroundSprite, localRect(), finalColor());
}

}  // namespace engine
