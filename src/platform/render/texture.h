#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// An RGBA8 image and its GL texture. The pixels stay on the CPU so the texture can be
// rebuilt for a new context, and UI code can edit a region and mark it dirty. Rows are
// stored top row first.
//
// A texture nothing edits (the UI atlas: megabytes) can keep its pixels in GL alone:
// after KeepOnlyGpuCopy they leave the CPU with the first upload, and are read back from
// the texture when asked for or before the context goes away.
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
  const std::vector<std::uint8_t>& Pixels() const;
  // Code that edits the pixels keeps them on the CPU from then on.
  std::vector<std::uint8_t>& MutablePixels();
  void MarkDirty();

  // From the next upload on, the pixels are kept in the GL texture only.
  void KeepOnlyGpuCopy() { gpuOnly_ = true; }
  bool HasCpuCopy() const { return !pixels_.empty(); }
  // Every texture held in GL only reads its pixels back: the context is going away.
  static void FetchAllCpuCopies();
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
  // Reads the pixels back from the GL texture (a live context needed).
  void FetchCpuCopy() const;

  int width_, height_;
  mutable std::vector<std::uint8_t> pixels_;
  bool gpuOnly_ = false;
  std::string name_;
  std::uint64_t stamp_;
  mutable unsigned id_ = 0;
  mutable unsigned generation_ = 0;
  mutable bool dirty_ = true;
};

}  // namespace engine
