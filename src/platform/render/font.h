#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/sprite_batch.h"
#include "platform/render/texture.h"

namespace engine {

// A glyph as baked, in pixels at the font's bake size; offsets from the pen on the baseline.
struct Glyph {
  Vec2 offsetMin{0};  // top-left of the bitmap (y down)
  Vec2 offsetMax{0};  // bottom-right
  Rect uv;            // in the atlas, 0..1
  float advance = 0;
};

// A TrueType font baked once into an atlas texture (white, coverage in alpha) with every
// Latin-1 glyph and the typographic quotes, ellipsis and euro sign. Text is UTF-8; a code
// point the atlas lacks draws as '?'. The atlas lives on the CPU until first drawn, so
// layout and measuring work without GL.
class Font {
 public:
  static constexpr const char* DEFAULT_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr float DEFAULT_BAKE_SIZE = 40.0f;

  // Null (logged) when the file cannot be read or is not a font.
  static std::shared_ptr<Font> Load(const std::string& path = DEFAULT_PATH, float bakePixelHeight = DEFAULT_BAKE_SIZE);

  const Texture& Atlas() const { return *atlas_; }
  std::shared_ptr<Texture> AtlasPtr() const { return atlas_; }
  float BakeSize() const { return bakeSize_; }
  bool HasGlyph(char32_t cp) const { return glyphs_.count(cp) != 0; }
  const Glyph& GetGlyph(char32_t cp) const;
  // Metrics at `pixelSize` (the height from descender to ascender).
  float Ascent(float pixelSize) const { return ascent_ * pixelSize / bakeSize_; }
  float LineHeight(float pixelSize) const { return lineHeight_ * pixelSize / bakeSize_; }
  float Kerning(char32_t a, char32_t b, float pixelSize) const;

  // Width of the widest line and total height; lines break at '\n'.
  Vec2 MeasureText(std::string_view utf8, float pixelSize) const;
  // Queues the text's quads with `topLeft` at the top of the first line.
  void DrawText(SpriteBatch& batch, std::string_view utf8, Vec2 topLeft, float pixelSize, const Color& color,
                int order = 0) const;

  static std::u32string DecodeUtf8(std::string_view utf8);

 private:
  Font() = default;
  bool Bake(const std::vector<unsigned char>& ttf, float bakePixelHeight);
  void TakeKerning(const void* fontInfo, const std::vector<int>& codepoints);

  // A pair of baked letters and the font's kerning between them (font units), sorted by
  // pair: the TrueType file itself is let go once baked (most of a megabyte).
  struct KernPair {
    std::uint32_t pair;
    std::int16_t advance;
  };
  static std::uint32_t PairKey(char32_t a, char32_t b) { return (std::uint32_t(a) << 16) | std::uint32_t(b & 0xFFFF); }

  std::shared_ptr<Texture> atlas_;
  std::unordered_map<char32_t, Glyph> glyphs_;
  std::vector<KernPair> kerning_;
  float bakeSize_ = DEFAULT_BAKE_SIZE;
  float ascent_ = 0, lineHeight_ = 0, kernScale_ = 0;
};

}  // namespace engine
