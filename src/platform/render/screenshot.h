#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace engine {

// An RGBA8 picture, top row first.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;

  bool Empty() const { return width <= 0 || height <= 0; }
  // (x, y) from the top-left corner; out of range reads as transparent black.
  Color PixelAt(int x, int y) const;
};

// Reading the frame back and writing it out as PNG.
class Screenshot {
 public:
  // The back buffer of the current context (call after drawing, before the swap).
  static Image ReadBackBuffer(int width, int height);
  // False (logged) when the file cannot be written.
  static bool WritePng(const Image& image, const std::string& path);
  static bool CaptureToPng(int width, int height, const std::string& path) {
    return WritePng(ReadBackBuffer(width, height), path);
  }
};

}  // namespace engine
