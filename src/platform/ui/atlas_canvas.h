#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace engine {

// A small RGBA painter for the generated UI atlas. Shapes are given by signed distance
// functions (negative inside), so every edge gets one pixel of anti-aliasing without
// supersampling. Colours are straight alpha and are painted "over" what is there.
// Coordinates are pixels from the top-left corner, y down; pixel centres at +0.5.
class AtlasCanvas {
 public:
  AtlasCanvas(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  Color At(int x, int y) const;

  // Paints where `sdf` (a callable Vec2 -> float) is below 0 within the box min..max;
  // `colorAt` is a Color or a callable Vec2 -> Color (gradients). Templates, so the
  // shape's distance function inlines: the atlas is painted at start-up.
  template <typename F, typename C>
  void FillSdf(const F& sdf, const C& colorAt, Vec2 min, Vec2 max);

  void FillRect(Vec2 min, Vec2 max, const Color& color);
  void FillRoundedRect(Vec2 min, Vec2 max, float radius, const Color& color);
  void FillRoundedRectGradient(Vec2 min, Vec2 max, float radius, const Color& top, const Color& bottom);
  void StrokeRoundedRect(Vec2 min, Vec2 max, float radius, float lineWidth, const Color& color);
  void FillCircle(Vec2 centre, float radius, const Color& color);
  void Ring(Vec2 centre, float radius, float lineWidth, const Color& color);
  // Convex polygon, either winding.
  void FillPolygon(const std::vector<Vec2>& points, const Color& color);
  // A stroke with round caps.
  void Line(Vec2 a, Vec2 b, float lineWidth, const Color& color);
  // An arc of a ring from `fromDeg` to `toDeg` (0 = right, clockwise on screen).
  void Arc(Vec2 centre, float radius, float lineWidth, float fromDeg, float toDeg, const Color& color);

  // Text centred on `centre` (Latin-1 through UTF-8), rasterised from a TrueType file.
  // False when the font cannot be read; the canvas is then unchanged.
  bool DrawTextCentred(std::string_view utf8, Vec2 centre, float pixelHeight, const Color& color,
                       const std::string& fontPath);

  // Copies the canvas into `dst` (RGBA8, `dstWidth` pixels per row) at (x, y).
  void CopyTo(std::vector<std::uint8_t>& dst, int dstWidth, int x, int y) const;

  // The font files text was drawn with stay read for the next text; once the pictures
  // are painted they are let go (a megabyte the game has no more use for).
  static void ForgetFonts();

  static float RoundedBoxSdf(Vec2 p, Vec2 centre, Vec2 halfSize, float radius);
  static float SegmentSdf(Vec2 p, Vec2 a, Vec2 b, float halfWidth);

 private:
  void Blend(int x, int y, const Color& c, float coverage) {
    const float a = c.w * coverage;
    if (a <= 0) return;
    Color& d = pixels_[static_cast<size_t>(y) * width_ + x];
    const float outA = a + d.w * (1 - a);
    d = Color((Vec3(c) * a + Vec3(d) * (d.w * (1 - a))) / outA, outA);
  }

  int width_, height_;
  std::vector<Color> pixels_;
};

template <typename F, typename C>
void AtlasCanvas::FillSdf(const F& sdf, const C& colorAt, Vec2 min, Vec2 max) {
  const int x0 = std::max(0, int(std::floor(min.x)) - 1), y0 = std::max(0, int(std::floor(min.y)) - 1);
  const int x1 = std::min(width_, int(std::ceil(max.x)) + 1), y1 = std::min(height_, int(std::ceil(max.y)) + 1);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const Vec2 p(x + 0.5f, y + 0.5f);
      const float cov = std::clamp(0.5f - sdf(p), 0.0f, 1.0f);
      if (cov <= 0) continue;
      if constexpr (std::is_invocable_v<C, Vec2>) Blend(x, y, colorAt(p), cov);
      else Blend(x, y, colorAt, cov);
    }
}

}  // namespace engine
