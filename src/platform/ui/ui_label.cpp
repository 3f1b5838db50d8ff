/*
 * Turns text into placed glyph quads in two stages. OnLayout breaks the text into lines with Wrap,
 * settles the font and widget size, and has LayOutGlyphs cache quads relative to each line; Fill
 * then only places those quads in the widget's rectangle. The laid fields remember the inputs of
 * the last layout, so an unchanged label skips the work.
 */
#include "platform/ui/ui_label.h"

#include <algorithm>

#include "platform/render/font.h"
#include "platform/ui/ui_draw_context.h"
#include "platform/ui/ui_system.h"

namespace engine {

void UILabel::SetKey(std::string k) {
  key = std::move(k);
  Localize();
}

void UILabel::Localize() {
  if (key.empty()) return;
  std::string t = UISystem::Of(engine()).localization().Get(key);
  if (!t.empty()) text = std::move(t);
}

void UILabel::OnEnable() { Localize(); }

// Greedy: a word joins the line unless the joined text would be wider than maxWidth. A single word
// wider than that stays whole on its own line, and empty text still yields one empty line.
void UILabel::Wrap(const Font& font, float size, float maxWidth, std::vector<std::string>& out) const {
  size_t start = 0;
  while (start <= text.size()) {
    size_t nl = text.find('\n', start);
    std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    std::string line;
    size_t i = 0;
    while (i <= para.size()) {
      size_t sp = para.find(' ', i);
      std::string word = para.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
      std::string candidate = line.empty() ? word : line + " " + word;
      if (!line.empty() && font.MeasureText(candidate, size).x > maxWidth) {
        out.push_back(line);
        line = word;
      } else {
        line = candidate;
      }
      if (sp == std::string::npos) break;
      i = sp + 1;
    }
    out.push_back(line);
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
}

void UILabel::OnLayout() {
  UISystem* sys = ui();
  Font* font = sys ? sys->font() : nullptr;
  if (!font) return;
  // ResizeFreely leaves width and height out of the comparison because the layout overwrites both
  // from the text.
  if (font == laidFont_ && text == laidText_ && fontSize == laidFontSize_ && overflow == laidOverflow_ &&
      (overflow == UILabelOverflow::ResizeFreely || (width == laidWidth_ && height == laidHeight_)))
    return;
  lines_.clear();
  float size = fontSize;
  if (overflow == UILabelOverflow::ResizeFreely) {
    Wrap(*font, size, 1e30f, lines_);
  } else {
    Wrap(*font, size, width, lines_);
    // Rewraps at each size, as a smaller font changes the breaks. From 32 it tries 31, 30 and so
    // on down to 8, where it stops even if the text still doesn't fit.
    while (overflow == UILabelOverflow::ShrinkContent && size > MIN_SHRINK_SIZE) {
      float widest = 0;
      for (auto& l : lines_) widest = std::max(widest, font->MeasureText(l, size).x);
      if (lines_.size() * font->LineHeight(size) <= height && widest <= width) break;
      size = std::max(MIN_SHRINK_SIZE, size - 1.0f);
      lines_.clear();
      Wrap(*font, size, width, lines_);
    }
  }
  lineWidths_.clear();
  float widest = 0;
  for (auto& l : lines_) {
    lineWidths_.push_back(font->MeasureText(l, size).x);
    widest = std::max(widest, lineWidths_.back());
  }
  printedSize_ = size;
  printedBlock_ = {widest, lines_.size() * font->LineHeight(size)};
  if (overflow == UILabelOverflow::ResizeFreely) width = printedBlock_.x, height = printedBlock_.y;
  if (overflow == UILabelOverflow::WrapContent) height = printedBlock_.y;
  LayOutGlyphs(*font);
  laidFont_ = font;
  laidText_ = text;
  laidFontSize_ = fontSize;
  laidOverflow_ = overflow;
  // Stored after the overflow modes have written the size, so the label's own resizing doesn't
  // count as a change next frame.
  laidWidth_ = width;
  laidHeight_ = height;
}

void UILabel::LayOutGlyphs(const Font& font) {
  glyphs_.clear();
  const float scale = printedSize_ / font.BakeSize();
  for (size_t i = 0; i < lines_.size(); ++i) {
    // The same pen walk as Font::DrawText, kept here so frames need no kerning look-ups.
    Vec2 pen{0, font.Ascent(printedSize_)};
    char32_t prev = 0;
    for (char32_t cp : Font::DecodeUtf8(lines_[i])) {
      if (prev) pen.x += font.Kerning(prev, cp, printedSize_);
      const Glyph& g = font.GetGlyph(cp);
      if (g.uv.width > 0) {
        Vec2 a = pen + g.offsetMin * scale, b = pen + g.offsetMax * scale;
        glyphs_.push_back({int(i), {a.x, a.y, b.x - a.x, b.y - a.y}, g.uv});
      }
      pen.x += g.advance * scale;
      prev = cp;
    }
  }
}

void UILabel::Fill(UIDrawContext& ctx) {
  Font* font = ctx.font();
  // The cached uv rectangles belong to the atlas of laidFont_, so they can't be drawn with another
  // font.
  if (!font || font != laidFont_ || lines_.empty()) return;
  const Rect r = localRect();
  const float lineHeight = font->LineHeight(printedSize_);
  const float top = r.yMax() - (r.height - printedBlock_.y) * 0.5f;
  const Color c = finalColor();
  for (const GlyphQuad& g : glyphs_) {
    float x = r.x;
    if (alignment == UITextAlignment::Center) x = r.x + (r.width - lineWidths_[g.line]) * 0.5f;
    if (alignment == UITextAlignment::Right) x = r.xMax() - lineWidths_[g.line];
    const float lineTop = top - g.line * lineHeight;
    // Glyph boxes count y downwards and the widget upwards: with lineTop 50 and a box from 4 to
    // 20, the quad's bottom is 30.
    const Rect box{x + g.box.x, lineTop - g.box.yMax(), g.box.width, g.box.height};
    ctx.Quad(*this, box, g.uv, c, &font->Atlas());
  }
}

}  // namespace engine
