#include "platform/ui/ui_sprite.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/ui_draw_context.h"
#include "platform/ui/ui_system.h"

namespace engine {

void UISprite::MakePixelPerfect() {
  UISystem* sys = ui();
  const UIAtlas* a = sys ? sys->atlas() : nullptr;
  if (const UISpriteData* s = a ? a->Find(spriteName) : nullptr) width = float(s->width), height = float(s->height);
}

const UISpriteData* UISprite::Lookup(UIDrawContext& ctx) {
  if (cachedAtlas_ != ctx.atlas() || cachedName_ != spriteName) {
    cached_ = ctx.FindSprite(spriteName);
    cachedAtlas_ = ctx.atlas();
    cachedName_ = spriteName;
  }
  return cached_;
}

void UISprite::Fill(UIDrawContext& ctx) {
  const UISpriteData* s = Lookup(ctx);
  if (!s) return;
  const Rect uv = ctx.atlas()->Uv(*s);
  switch (type) {
    case UISpriteType::Simple: ctx.Quad(*this, localRect(), uv, finalColor(), ctx.atlas()->texture()); break;
    case UISpriteType::Sliced: ctx.SlicedSprite(*this, *s, localRect(), finalColor()); break;
    case UISpriteType::Filled:
      if (fillAmount <= 0.0f) return;
      if (fillDirection == UIFillDirection::Radial360) FillRadial(ctx, uv);
      else FillBar(ctx, *s, uv);
      break;
  }
}

void UISprite::FillBar(UIDrawContext& ctx, const UISpriteData& s, const Rect& uv) {
  const float f = Clamp01(fillAmount);
  if (s.HasBorder()) {
    // A sliced bar is cut rather than squeezed, so its rounded ends keep their shape.
    const Rect full = localRect();
    Rect cut = full;
    if (fillDirection == UIFillDirection::Horizontal) {
      cut.width *= f;
      if (invertFill) cut.x = full.xMax() - cut.width;
    } else {
      cut.height *= f;
      if (invertFill) cut.y = full.yMax() - cut.height;
    }
    return ctx.SlicedSprite(*this, s, full, finalColor(), &cut);
  }
  Rect r = localRect(), t = uv;
  if (fillDirection == UIFillDirection::Horizontal) {
    const float cut = r.width * (1 - f), uvCut = uv.width * (1 - f);
    r.width -= cut;
    t.width -= uvCut;
    if (invertFill) r.x += cut, t.x += uvCut;
  } else {
    // Local y goes up, texture v goes down: the bottom of the picture is v max.
    const float cut = r.height * (1 - f), uvCut = uv.height * (1 - f);
    r.height -= cut;
    t.height -= uvCut;
    if (invertFill) r.y += cut;
    else t.y += uvCut;
  }
  ctx.Quad(*this, r, t, finalColor(), ctx.atlas()->texture());
}

void UISprite::FillRadial(UIDrawContext& ctx, const Rect& uv) {
  const Rect r = localRect();
  const Vec2 centre(r.x + r.width * 0.5f, r.y + r.height * 0.5f), half(r.width * 0.5f, r.height * 0.5f);
  // Angles are measured on the unit square and mapped onto the rectangle, so each
  // eighth of the sweep ends on a side's midpoint or a corner and is one triangle.
  auto edge = [&](float deg) {
    float a = deg * DEG2RAD;
    Vec2 d(std::sin(a), std::cos(a));
    d /= std::max(std::abs(d.x), std::abs(d.y));
    if (invertFill) d.x = -d.x;
    return centre + d * half;
  };
  auto uvOf = [&](Vec2 p) {
    return Vec2(uv.x + (p.x - r.x) / r.width * uv.width, uv.y + (1 - (p.y - r.y) / r.height) * uv.height);
  };
  const float end = Clamp01(fillAmount) * 360.0f;
  for (int k = 0; k < 8; ++k) {
    const float a0 = k * 45.0f, a1 = std::min((k + 1) * 45.0f, end);
    if (a1 <= a0) break;
    const Vec2 p0 = edge(a0), p1 = edge(a1);
    // A triangle as a quad with its last corner doubled.
    const Vec2 pts[4] = {centre, p0, p1, p1};
    const Vec2 uvs[4] = {uvOf(centre), uvOf(p0), uvOf(p1), uvOf(p1)};
    ctx.Polygon(*this, pts, uvs, finalColor(), ctx.atlas()->texture());
  }
}

}  // namespace engine
