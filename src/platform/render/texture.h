#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// An RGBA8 image and its GL texture. The pixels stay on the CPU (atlases are small)
// so the texture can be rebuilt for a new context, and UI code can edit a region and
// mark it dirty. Rows are stored top row first.
class Texture {
 public:
  Texture(int width, int height, std::vector<std::uint8_t> rgba, std::string name = {});
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  static std::shared_ptr<Texture> Create(int width, int height, std::vector<std::uint8_t> rgba,
                                         std::string name = {});
  // A PNG/JPEG/TGA file through stb_image; null (logged) when it cannot be read.
  static std::shared_ptr<Texture> Load(const std::string& path);
  // One white pixel: what untextured quads and materials sample.
  static std::shared_ptr<Texture> White();

  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::string& Name() const { return name_; }
  const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
  std::vector<std::uint8_t>& MutablePixels() { return pixels_; }
  void MarkDirty();
  // Different for every texture and after every MarkDirty: what is worked out from the
  // pixels (the sprite batch's coverage) can be kept until it changes.
  std::uint64_t ContentStamp() const { return stamp_; }

  bool linearFilter = true;
  bool repeat = false;
  bool mipmaps = false;

  // Uploads if needed and binds to `unit`; false when there is no context.
  bool Bind(int unit) const;
  void ReleaseGpu();

 private:
  bool Upload() const;

  int width_, height_;
  std::vector<std::uint8_t> pixels_;
  std::string name_;
  std::uint64_t stamp_;
  mutable unsigned id_ = 0;
  mutable unsigned generation_ = 0;
  mutable bool dirty_ = true;
};

}  // namespace engine
