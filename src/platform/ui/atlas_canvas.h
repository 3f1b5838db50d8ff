#pragma once
#include <cstdint>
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
  using Sdf = std::function<float(Vec2)>;

  AtlasCanvas(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  Color At(int x, int y) const;

  // Paints `color` where `sdf` < 0 within the bounding box (x0, y0)-(x1, y1).
  void FillSdf(const Sdf& sdf, const Color& color, Vec2 min, Vec2 max);
  // As FillSdf, with the colour given per pixel (gradients).
  void FillSdf(const Sdf& sdf, const std::function<Color(Vec2)>& colorAt, Vec2 min, Vec2 max);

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

  static float RoundedBoxSdf(Vec2 p, Vec2 centre, Vec2 halfSize, float radius);
  static float SegmentSdf(Vec2 p, Vec2 a, Vec2 b, float halfWidth);

 private:
  void Blend(int x, int y, const Color& c, float coverage);

  int width_, height_;
  std::vector<Color> pixels_;
};

}  // namespace engine
