/*
 * Copies the GL back buffer into an RGBA image and saves it as PNG. The read-back turns the rows
 * over and forces alpha to opaque, so pixel lookup and file writing both work on top-first rows. A
 * failed read yields an empty image, which the writer rejects with a log line.
 */
#include "platform/render/screenshot.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <cstring>

#include "platform/core/log.h"
#include "platform/render/gl_context.h"

namespace engine {

Color Image::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return Color(0);
  // Four bytes per pixel, rows packed without gaps: in a picture 4 wide, (2, 1) starts at byte (1
  // * 4 + 2) * 4 = 24.
  const std::uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
  return Color(p[0], p[1], p[2], p[3]) / 255.0f;
}

Image Screenshot::ReadBackBuffer(int width, int height) {
  Image img;
  if (GlContext::LiveGeneration() == 0 || width <= 0 || height <= 0) return img;
  img.width = width;
  img.height = height;
  img.pixels.resize(static_cast<size_t>(width) * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, img.pixels.data());
  // GL hands rows bottom-up; pictures are stored top row first.
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<std::uint8_t> tmp(row);
  // Swaps outer rows inwards; with height 5, rows 0/4 and 1/3 trade places and row 2 stays.
  for (int y = 0; y < height / 2; ++y) {
    std::uint8_t* a = &img.pixels[y * row];
    std::uint8_t* b = &img.pixels[(height - 1 - y) * row];
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
  // The back buffer's alpha is whatever blending left there: a screenshot is opaque.
  for (size_t i = 3; i < img.pixels.size(); i += 4) img.pixels[i] = 255;
  return img;
}

bool Screenshot::WritePng(const Image& image, const std::string& path) {
  if (image.Empty()) {
    Log::Error("Screenshot: nothing to write to " + path);
    return false;
  }
  // This stb setting is global, so it is set before each write.
  stbi_flip_vertically_on_write(0);
  if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4)) {
    Log::Error("Screenshot: cannot write " + path);
    return false;
  }
  Log::Info("Screenshot: wrote " + path);
  return true;
}

}  // namespace engine
