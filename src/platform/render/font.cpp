#include "platform/render/font.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <fstream>
#include <iterator>

#include "platform/core/log.h"

namespace engine {

namespace {

// Latin-1 printable range plus the few punctuation marks translators reach for.
std::vector<int> BakedCodepoints() {
  std::vector<int> cps;
  for (int c = 32; c < 127; ++c) cps.push_back(c);
  for (int c = 160; c < 256; ++c) cps.push_back(c);
  for (int c : {0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC}) cps.push_back(c);
  return cps;
}

}  // namespace

std::shared_ptr<Font> Font::Load(const std::string& path, float bakePixelHeight) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error("Font: cannot open " + path);
    return nullptr;
  }
  std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::shared_ptr<Font> font(new Font());
  if (!font->Bake(std::move(ttf), bakePixelHeight)) {
    Log::Error("Font: " + path + " is not a usable TrueType font");
    return nullptr;
  }
  return font;
}

bool Font::Bake(std::vector<unsigned char> ttf, float size) {
  ttf_ = std::move(ttf);
  info_.resize(sizeof(stbtt_fontinfo));
  auto* info = reinterpret_cast<stbtt_fontinfo*>(info_.data());
  if (ttf_.empty() || !stbtt_InitFont(info, ttf_.data(), stbtt_GetFontOffsetForIndex(ttf_.data(), 0))) return false;
  bakeSize_ = size;

  std::vector<int> cps = BakedCodepoints();
  std::vector<stbtt_packedchar> packed(cps.size());
  stbtt_pack_range range{};
  range.font_size = size;
  range.array_of_unicode_codepoints = cps.data();
  range.num_chars = static_cast<int>(cps.size());
  range.chardata_for_range = packed.data();

  // Grow the atlas until every glyph fits.
  int w = 256, h = 256;
  std::vector<unsigned char> alpha;
  for (;;) {
    alpha.assign(static_cast<size_t>(w) * h, 0);
    stbtt_pack_context pc;
    if (!stbtt_PackBegin(&pc, alpha.data(), w, h, 0, 1, nullptr)) return false;
    int ok = stbtt_PackFontRanges(&pc, ttf_.data(), 0, &range, 1);
    stbtt_PackEnd(&pc);
    if (ok) break;
    if (w > 4096) return false;
    (w <= h ? w : h) *= 2;
  }

  for (size_t i = 0; i < cps.size(); ++i) {
    const stbtt_packedchar& p = packed[i];
    Glyph g;
    g.offsetMin = {p.xoff, p.yoff};
    g.offsetMax = {p.xoff2, p.yoff2};
    g.uv = {float(p.x0) / w, float(p.y0) / h, float(p.x1 - p.x0) / w, float(p.y1 - p.y0) / h};
    g.advance = p.xadvance;
    glyphs_[static_cast<char32_t>(cps[i])] = g;
  }
  int ascent, descent, gap;
  stbtt_GetFontVMetrics(info, &ascent, &descent, &gap);
  float scale = stbtt_ScaleForPixelHeight(info, size);
  ascent_ = ascent * scale;
  lineHeight_ = (ascent - descent + gap) * scale;
  kernScale_ = scale;

  std::vector<std::uint8_t> rgba(static_cast<size_t>(w) * h * 4, 255);
  for (size_t i = 0; i < alpha.size(); ++i) rgba[i * 4 + 3] = alpha[i];
  atlas_ = Texture::Create(w, h, std::move(rgba), "font atlas");
  atlas_->KeepOnlyGpuCopy();
  atlas_->StoreWhiteAsAlpha();
  return true;
}

const Glyph& Font::GetGlyph(char32_t cp) const {
  auto it = glyphs_.find(cp);
  if (it == glyphs_.end()) it = glyphs_.find(U'?');
  return it->second;
}

float Font::Kerning(char32_t a, char32_t b, float pixelSize) const {
  auto* info = reinterpret_cast<const stbtt_fontinfo*>(info_.data());
  int k = stbtt_GetCodepointKernAdvance(info, static_cast<int>(a), static_cast<int>(b));
  return k * kernScale_ * pixelSize / bakeSize_;
}

std::u32string Font::DecodeUtf8(std::string_view s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
      out.push_back(U'?');  // stray byte: show it rather than drop text silently
      ++i;
      continue;
    }
    char32_t cp = len == 1 ? c : c & (0x7F >> len);
    bool valid = true;
    for (int k = 1; k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) valid = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    out.push_back(valid ? cp : U'?');
    i += valid ? len : 1;
  }
  return out;
}

Vec2 Font::MeasureText(std::string_view utf8, float pixelSize) const {
  const float scale = pixelSize / bakeSize_;
  float width = 0, line = 0;
  int lines = 1;
  char32_t prev = 0;
  for (char32_t cp : DecodeUtf8(utf8)) {
    if (cp == U'\n') {
      width = std::max(width, line);
      line = 0;
      ++lines;
      prev = 0;
      continue;
    }
    if (prev) line += Kerning(prev, cp, pixelSize);
    line += GetGlyph(cp).advance * scale;
    prev = cp;
  }
  return {std::max(width, line), lines * LineHeight(pixelSize)};
}

void Font::DrawText(SpriteBatch& batch, std::string_view utf8, Vec2 topLeft, float pixelSize, const Color& color,
                    int order) const {
  const float scale = pixelSize / bakeSize_;
  Vec2 pen{topLeft.x, topLeft.y + Ascent(pixelSize)};
  char32_t prev = 0;
  for (char32_t cp : DecodeUtf8(utf8)) {
    if (cp == U'\n') {
      pen = {topLeft.x, pen.y + LineHeight(pixelSize)};
      prev = 0;
      continue;
    }
    if (prev) pen.x += Kerning(prev, cp, pixelSize);
    const Glyph& g = GetGlyph(cp);
    if (g.uv.width > 0) {
      Vec2 a = pen + g.offsetMin * scale, b = pen + g.offsetMax * scale;
      batch.DrawQuad2D(Rect{a.x, a.y, b.x - a.x, b.y - a.y}, color, atlas_.get(), g.uv, order);
    }
    pen.x += g.advance * scale;
    prev = cp;
  }
}

}  // namespace engine
