#include "world/facade_texture.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/render/texture.h"

namespace tarmac {

namespace {

constexpr int W = 64;
constexpr int CELL = 64;  // one storey

struct Canvas {
  explicit Canvas(int height) : H(height), px(std::vector<std::uint8_t>(W * H * 4, 255)) {}
  int H;
  std::vector<std::uint8_t> px;
  void Fill(int x0, int y0, int x1, int y1, int r, int g, int b) {
    for (int y = std::max(0, y0); y < std::min(H, y1); ++y)
      for (int x = std::max(0, x0); x < std::min(W, x1); ++x) {
        std::uint8_t* p = &px[(y * W + x) * 4];
        p[0] = std::uint8_t(r);
        p[1] = std::uint8_t(g);
        p[2] = std::uint8_t(b);
        p[3] = 255;
      }
  }
  // Glass darkening towards its top: the sky it reflects is brighter below the lintel.
  void Glass(int x0, int y0, int x1, int y1, int r, int g, int b) {
    for (int y = y0; y < y1; ++y) {
      float t = float(y - y0) / std::max(1, y1 - y0);
      float k = 0.82f + 0.3f * t;
      Fill(x0, y, x1, y + 1, int(std::min(255.0f, r * k)), int(std::min(255.0f, g * k)), int(std::min(255.0f, b * k)));
    }
  }
};

void OldTown(Canvas& c) {
  // Upper storey: a framed window with a cross bar, a sill and a faint string course.
  c.Fill(0, 0, W, 3, 226, 222, 214);
  c.Fill(17, 10, 47, 46, 236, 234, 228);
  c.Glass(20, 13, 44, 44, 64, 74, 88);
  c.Fill(31, 13, 33, 44, 236, 234, 228);
  c.Fill(20, 26, 44, 28, 236, 234, 228);
  c.Fill(15, 46, 49, 50, 242, 240, 236);
  c.Fill(0, 61, W, 64, 214, 210, 202);
  // Ground storey: a shop window under an awning band, a door-high frame.
  c.Fill(0, 64, W, 72, 200, 196, 188);
  c.Fill(5, 76, 59, 80, 150, 56, 44);
  c.Fill(6, 80, 58, 124, 220, 218, 212);
  c.Glass(9, 83, 55, 124, 52, 58, 64);
  c.Fill(31, 83, 33, 124, 220, 218, 212);
  c.Fill(0, 124, W, c.H, 170, 166, 160);
}

void Downtown(Canvas& c) {
  // One storey: a glass band with mullions between spandrels. The bottom spandrel is 0.6 m
  // deep, the height of the plain band a wall ends with above its last storey (the
  // facade's quad runs on up into the cell above, which wraps round to these rows).
  c.Fill(0, 0, W, 8, 232, 232, 230);
  c.Glass(0, 8, W, 52, 110, 140, 168);
  c.Fill(0, 8, 2, 52, 200, 204, 208);
  c.Fill(62, 8, W, 52, 200, 204, 208);
  c.Fill(31, 8, 33, 52, 190, 196, 202);
  c.Fill(0, 52, W, 64, 232, 232, 230);
}

}  // namespace

std::shared_ptr<engine::Texture> MakeFacadeTexture(int style) {
  Canvas c(style == 0 ? 2 * CELL : CELL);
  if (style == 0) OldTown(c);
  else Downtown(c);
  auto tex = engine::Texture::Create(W, c.H, std::move(c.px), style == 0 ? "facade_warm" : "facade_modern");
  tex->repeat = true;
  // Nearest texels and nearest mip level: the art is flat rectangles, which stay crisp,
  // and a software rasteriser spends a quarter of a city frame on trilinear filtering.
  tex->mipmaps = true;
  tex->linearFilter = false;
  return tex;
}

}  // namespace tarmac
