/*
 * Draws one named atlas sprite as a single quad inside the widget's rectangle.
 */
#include "platform/ui/screen_image.h"

#include <algorithm>

#include "platform/ui/ui_draw_context.h"

namespace engine {

void ScreenImage::Fill(UIDrawContext& ctx) {
  const UISpriteData* s = ctx.FindSprite(sprite);
  if (!s) return;
  Rect r = localRect();
  if (preserveAspect && s->width > 0 && s->height > 0 && r.width > 0 && r.height > 0) {
    // The smaller ratio fits both sides: a 50x50 sprite in 200x100 gets scale 2, so 100x100 with
    // 50 spare left and right.
    const float scale = std::min(r.width / s->width, r.height / s->height);
    const float w = s->width * scale, h = s->height * scale;
    r = {r.x + (r.width - w) * 0.5f, r.y + (r.height - h) * 0.5f, w, h};
  }
  ctx.Quad(*this, r, ctx.atlas()->Uv(*s), finalColor(), ctx.atlas()->texture());
}

}  // namespace engine
