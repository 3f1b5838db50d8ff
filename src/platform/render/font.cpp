/*
 * Turns a TrueType file into one atlas texture plus glyph, metric and kerning tables, then lays
 * out UTF-8 text from those tables alone. Load reads the file and hands the bytes to Bake, which
 * must succeed before a font is given out. The tables are kept in bake-size pixels, except
 * kerning, which stays in font units, and are scaled to the requested size on use. MeasureText and
 * DrawText decode and advance in the same way, so measured widths match what is drawn.
 */
#include "platform/render/font.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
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
  // The constructor is private, so std::make_shared could not be used here.
  std::shared_ptr<Font> font(new Font());
  if (!font->Bake(ttf, bakePixelHeight)) {
    Log::Error("Font: " + path + " is not a usable TrueType font");
    return nullptr;
  }
  return font;
}

bool Font::Bake(const std::vector<unsigned char>& ttf, float size) {
  stbtt_fontinfo fontInfo;
  stbtt_fontinfo* info = &fontInfo;  // only while baking: the kerning is kept as a table
  // The font info points into `ttf` rather than copying it, so the bytes must outlive every stbtt
  // call below. The empty test comes first because the other calls read the header.
  if (ttf.empty() || !stbtt_InitFont(info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) return false;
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
    // Each attempt starts from a cleared bitmap, because a failed one may have left glyphs behind.
    alpha.assign(static_cast<size_t>(w) * h, 0);
    stbtt_pack_context pc;
    // Stride 0 means tightly packed rows. One pixel of padding keeps neighbouring glyphs from
    // bleeding into each other when sampled.
    if (!stbtt_PackBegin(&pc, alpha.data(), w, h, 0, 1, nullptr)) return false;
    int ok = stbtt_PackFontRanges(&pc, ttf.data(), 0, &range, 1);
    stbtt_PackEnd(&pc);
    if (ok) break;
    // The smaller side doubles each time: 256x256, 512x256, 512x512 and so on. The last size tried
    // is 8192x4096.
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
  // The descent is normally negative, hence the subtraction below. With ascent 900, descent -300
  // and no gap, a 40 pixel bake has scale 40/1200, giving an ascent of 30 and a line height of 40.
  stbtt_GetFontVMetrics(info, &ascent, &descent, &gap);
  float scale = stbtt_ScaleForPixelHeight(info, size);
  ascent_ = ascent * scale;
  lineHeight_ = (ascent - descent + gap) * scale;
  kernScale_ = scale;
  TakeKerning(info, cps);

  std::vector<std::uint8_t> rgba(static_cast<size_t>(w) * h * 4, 255);
  for (size_t i = 0; i < alpha.size(); ++i) rgba[i * 4 + 3] = alpha[i];
  atlas_ = Texture::Create(w, h, std::move(rgba), "font atlas");
  atlas_->KeepOnlyGpuCopy();
  atlas_->StoreWhiteAsAlpha();
  return true;
}

// The fallback needs no check of its own: '?' lies in the baked ASCII range, so a loaded font has
// it.
const Glyph& Font::GetGlyph(char32_t cp) const {
  auto it = glyphs_.find(cp);
  if (it == glyphs_.end()) it = glyphs_.find(U'?');
  return it->second;
}

// Tries every ordered pair of baked letters and stores only the non-zero kernings.
void Font::TakeKerning(const void* fontInfo, const std::vector<int>& cps) {
  const auto* info = static_cast<const stbtt_fontinfo*>(fontInfo);
  std::vector<int> glyphs;
  for (int cp : cps) glyphs.push_back(stbtt_FindGlyphIndex(info, cp));
  // Pairs in code point order, so the table comes out sorted.
  std::vector<size_t> order(cps.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return cps[a] < cps[b]; });
  kerning_.clear();
  for (size_t i : order)
    for (size_t j : order)
      if (const int k = stbtt_GetGlyphKernAdvance(info, glyphs[i], glyphs[j]))
        kerning_.push_back({PairKey(char32_t(cps[i]), char32_t(cps[j])), static_cast<std::int16_t>(k)});
  kerning_.shrink_to_fit();
}

// The stored units become bake pixels through kernScale_, then requested pixels. For example -100
// units at scale 0.02 is -2 pixels at bake size 40, so -1 at size 20.
float Font::Kerning(char32_t a, char32_t b, float pixelSize) const {
  // A letter the atlas lacks draws as '?', and is spaced as one.
  if (!HasGlyph(a)) a = U'?';
  if (!HasGlyph(b)) b = U'?';
  const std::uint32_t key = PairKey(a, b);
  // The binary search relies on TakeKerning having left the table sorted by pair key.
  auto it = std::lower_bound(kerning_.begin(), kerning_.end(), key,
                             [](const KernPair& p, std::uint32_t k) { return p.pair < k; });
  const int k = it != kerning_.end() && it->pair == key ? it->advance : 0;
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
    // The mask strips the length bits from the lead byte. For C3 A9 it leaves 3, and the loop
    // makes (3 << 6) | 0x29 = 0xE9.
    char32_t cp = len == 1 ? c : c & (0x7F >> len);
    bool valid = true;
    for (int k = 1; k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) valid = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    out.push_back(valid ? cp : U'?');
    // After a broken sequence only the lead byte is skipped, so C3 41 gives '?' and then 'A'.
    i += valid ? len : 1;
  }
  return out;
}

// Empty text still measures one line high, and a trailing newline adds a line.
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
      // Forgetting the previous letter stops kerning across the line break.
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
  // Glyph offsets are relative to the baseline, so the pen starts one ascent below the top.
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
    // A glyph without pixels, such as a space, queues no quad but still moves the pen.
    if (g.uv.width > 0) {
      Vec2 a = pen + g.offsetMin * scale, b = pen + g.offsetMax * scale;
      batch.DrawQuad2D(Rect{a.x, a.y, b.x - a.x, b.y - a.y}, color, atlas_.get(), g.uv, order);
    }
    pen.x += g.advance * scale;
    prev = cp;
  }
}

}  // namespace engine
