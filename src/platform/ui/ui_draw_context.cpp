/*
 * Turns sprites and text given in a widget's local units into entries in a sprite batch. The
 * sprite calls find the atlas entry, work out local rectangles with matching texture parts and go
 * down through Quad to Polygon, which applies the transform and flips y. Text goes to the font
 * instead, with only its starting point transformed. Atlas and font are fetched once, in the
 * constructor, so a context keeps using the ones the UI system had then.
 */
#include "platform/ui/ui_draw_context.h"

#include <algorithm>

#include "platform/render/font.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_widget.h"

namespace engine {

UIDrawContext::UIDrawContext(SpriteBatch& batch, UISystem& ui, float screenHeight)
    : batch_(batch), ui_(ui), atlas_(ui.atlas()), screenHeight_(screenHeight) {
  font_ = ui.font();
}

const UISpriteData* UIDrawContext::FindSprite(std::string_view name) {
  if (!atlas_ || name.empty()) return nullptr;
  const UISpriteData* s = atlas_->Find(name);
  if (!s) ui_.ReportMissingSprite(name);
  return s;
}

Vec2 UIDrawContext::ToBatch(const UIWidget& w, Vec2 local) const {
  Vec4 p = w.transform().localToWorldMatrix() * Vec4(local, 0, 1);
  return {p.x, screenHeight_ - p.y};
}

void UIDrawContext::Quad(const UIWidget& w, const Rect& r, const Rect& uv, const Color& c, const Texture* tex) {
  // Clockwise from the top-left on screen: local top-left has the smallest v.
  const Vec2 local[4] = {{r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}, {r.x, r.y}};
  const Vec2 uvs[4] = {{uv.x, uv.y}, {uv.xMax(), uv.y}, {uv.xMax(), uv.yMax()}, {uv.x, uv.yMax()}};
  Polygon(w, local, uvs, c, tex);
}

void UIDrawContext::Polygon(const UIWidget& w, const Vec2 local[4], const Vec2 uv[4], const Color& c,
                            const Texture* tex) {
  // Fully transparent shapes stop here, before the transform, and add nothing to the batch.
  if (c.w <= 0.0f) return;
  // Local points have z = 0, so only the matrix's 2D part matters: written out, this is
  // the hot loop of the UI's frame.
  const Mat4& m = w.transform().localToWorldMatrix();
  const float ax = m[0][0], ay = m[0][1], bx = m[1][0], by = m[1][1], tx = m[3][0], ty = m[3][1];
  Vec2 corners[4];
  for (int i = 0; i < 4; ++i) {
    const float x = local[i].x, y = local[i].y;
    corners[i] = {ax * x + bx * y + tx, screenHeight_ - (ay * x + by * y + ty)};
  }
  batch_.DrawQuad2D(corners, uv, c, tex);
}

void UIDrawContext::SimpleSprite(const UIWidget& w, std::string_view name, const Rect& local, const Color& c) {
  const UISpriteData* s = FindSprite(name);
  if (!s) return;
  Quad(w, local, atlas_->Uv(*s), c, atlas_->texture());
}

void UIDrawContext::CutQuad(const UIWidget& w, const Rect& r, const Rect& uv, const Rect& cut, const Color& c,
                            const Texture* tex) {
  const Rect k = Rect::Intersect(r, cut);
  // Besides skipping what the cut hides, this keeps the divisions below from meeting a zero width
  // or height.
  if (k.width <= 0 || k.height <= 0 || r.width <= 0 || r.height <= 0) return;
  // Local y goes up while v goes down: the top of the rectangle is the smallest v.
  const float u0 = uv.x + (k.x - r.x) / r.width * uv.width;
  // With r 100 high and a cut keeping its lower 25, v0 lies 75% of the way down the texture part
  // and the piece kept is 25% of its height.
  const float v0 = uv.y + (r.yMax() - k.yMax()) / r.height * uv.height;
  Quad(w, k, {u0, v0, k.width / r.width * uv.width, k.height / r.height * uv.height}, c, tex);
}

void UIDrawContext::SlicedSprite(const UIWidget& w, std::string_view name, const Rect& r, const Color& c,
                                 const Rect* cut) {
  if (const UISpriteData* s = FindSprite(name)) SlicedSprite(w, *s, r, c, cut);
}

// Works on a sprite already looked up, so it must belong to this context's atlas, which can't be
// null here.
void UIDrawContext::SlicedSprite(const UIWidget& w, const UISpriteData& sprite, const Rect& r, const Color& c,
                                 const Rect* cut) {
  const UISpriteData* s = &sprite;
  auto put = [&](const Rect& local, const Rect& uv) {
    if (cut) CutQuad(w, local, uv, *cut, c, atlas_->texture());
    else Quad(w, local, uv, c, atlas_->texture());
  };
  if (!s->HasBorder()) return put(r, atlas_->Uv(*s));
  // Borders shrink together when the widget is smaller than both of them.
  float l = float(s->borderLeft), rt = float(s->borderRight), t = float(s->borderTop), b = float(s->borderBottom);
  // Borders of 20 and 20 in a width of 30 give sx = 0.75: each is drawn 15 wide and the middle
  // vanishes. The small floor avoids dividing by zero when an axis has no borders.
  const float sx = std::min(1.0f, r.width / std::max(l + rt, 1e-3f)), sy = std::min(1.0f, r.height / std::max(t + b, 1e-3f));
  const float xs[4] = {r.x, r.x + l * sx, r.xMax() - rt * sx, r.xMax()};
  const float ys[4] = {r.yMax(), r.yMax() - t * sy, r.y + b * sy, r.y};  // top to bottom
  // Texture cuts stay in unshrunk sprite pixels, so a squeezed border still shows its whole
  // picture.
  const float us[4] = {0, l, float(s->width) - rt, float(s->width)};
  const float vs[4] = {0, t, float(s->height) - b, float(s->height)};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      // A missing border or a middle squeezed to nothing leaves an empty cell, which is skipped.
      if (xs[i + 1] <= xs[i] || ys[j] <= ys[j + 1]) continue;
      Rect local{xs[i], ys[j + 1], xs[i + 1] - xs[i], ys[j] - ys[j + 1]};
      put(local, atlas_->Uv(*s, us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]));
    }
}

void UIDrawContext::Text(const UIWidget& w, std::string_view utf8, Vec2 localTopLeft, float fontSize, const Color& c) {
  if (!font_ || utf8.empty() || c.w <= 0) return;
  // Font size is in local units, so the vertical world scale turns it into pixels: size 20 at
  // scale 2 is drawn at 40.
  const float scale = w.transform().lossyScale().y;
  font_->DrawText(batch_, utf8, ToBatch(w, localTopLeft), fontSize * scale, c);
}

}  // namespace engine
