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
  // A picture of white texels that differ in alpha alone (baked glyphs) is stored in GL as
  // its alpha, one byte a texel in place of four, and sampled as white through the
  // texture's swizzle: the same texels for the shaders. Pixels that are not all white
  // when uploaded go to GL as they are.
  void StoreWhiteAsAlpha() { whiteAsAlpha_ = true; }
  // Whether the last upload stored the alpha alone.
  bool StoredAsAlpha() const { return storedAsAlpha_; }
  bool HasCpuCopy() const { return !pixels_.empty(); }
  // Every texture held in GL only reads its pixels back: the context is going away.
  static void FetchAllCpuCopies();
  // What the sprite batch's coverage needs of a texel (COVER_* bits), kept in place of the
  // pixels when they leave for GL. Each bit needs the one before it (white is opaque, opaque
  // is seen), so a texel is one of four levels: two bits, a sixteenth of its pixel.
  static constexpr std::uint8_t COVER_SEEN = 1, COVER_OPAQUE = 2, COVER_WHITE = 4;
  static std::uint8_t CoverageOf(const std::uint8_t* rgba) {
    const bool opaque = rgba[3] == 255;
    return (rgba[3] ? COVER_SEEN : 0) | (opaque ? COVER_OPAQUE : 0) |
           (opaque && rgba[0] == 255 && rgba[1] == 255 && rgba[2] == 255 ? COVER_WHITE : 0);
  }
  // False while the pixels are on the CPU.
  bool HasCoverageMask() const { return !coverage_.empty(); }
  // The COVER_* bits of texel `index` (row by row) as kept in the mask.
  std::uint8_t MaskedCoverage(size_t index) const {
    static constexpr std::uint8_t BITS_OF_LEVEL[4] = {0, COVER_SEEN, COVER_SEEN | COVER_OPAQUE,
                                                       COVER_SEEN | COVER_OPAQUE | COVER_WHITE};
    return BITS_OF_LEVEL[(coverage_[index / 4] >> (index % 4 * 2)) & 3];
  }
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
  // The pixels' alpha when every texel is white; empty otherwise.
  std::vector<std::uint8_t> AlphaOfWhite() const;
  // Reads the pixels back from the GL texture (a live context needed).
  void FetchCpuCopy() const;
  void KeepCoverageMask() const;

  int width_, height_;
  mutable std::vector<std::uint8_t> pixels_;
  mutable std::vector<std::uint8_t> coverage_;
  bool gpuOnly_ = false;
  bool whiteAsAlpha_ = false;
  mutable bool storedAsAlpha_ = false;
  std::string name_;
  std::uint64_t stamp_;
  mutable unsigned id_ = 0;
  mutable unsigned generation_ = 0;
  mutable bool dirty_ = true;
};

}  // namespace engine
