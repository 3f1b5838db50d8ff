/*
 * Holds an image on the CPU and mirrors it into a GL texture when it is bound. Bind goes through
 * Upload, which sends pixels if they are dirty or the texture's context generation is no longer
 * the live one. A GPU-only texture then drops its pixels, leaves a small coverage mask and joins a
 * shared set; FetchCpuCopy undoes this whenever the pixels are needed again. Code that edits
 * pixels must call MarkDirty afterwards, or neither GL nor the content stamp follows.
 */
#include "platform/render/texture.h"

#include <epoxy/gl.h>
#include <stb_image.h>

#include <atomic>
#include <unordered_set>
#include <vector>

#include "platform/core/freed_memory.h"
#include "platform/core/log.h"
#include "platform/render/gl_context.h"

namespace engine {

namespace {
std::atomic<std::uint64_t> g_nextStamp{1};
}  // namespace

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba, std::string name)
    : width_(width), height_(height), pixels_(std::move(rgba)), name_(std::move(name)), stamp_(g_nextStamp++) {
  // Makes the buffer exactly as long as glTexImage2D will read: missing bytes become opaque white,
  // extra ones are cut. A 2x2 image given 4 bytes grows to 16.
  pixels_.resize(static_cast<size_t>(width_) * height_ * 4, 255);
}

namespace {

// Textures whose pixels are in GL only (main thread, like all GL work).
std::unordered_set<const Texture*>& GpuOnlyTextures() {
  static std::unordered_set<const Texture*> textures;
  return textures;
}

}  // namespace

Texture::~Texture() {
  // The set holds raw pointers, so the texture must leave it before it dies. The GL name is
  // deleted only in the context that made it: in a later one the same number may belong to another
  // texture.
  GpuOnlyTextures().erase(this);
  gpuOnly_ = false;
  if (id_ && generation_ == GlContext::LiveGeneration()) glDeleteTextures(1, &id_);
}

const std::vector<std::uint8_t>& Texture::Pixels() const {
  FetchCpuCopy();
  return pixels_;
}

std::vector<std::uint8_t>& Texture::MutablePixels() {
  FetchCpuCopy();
  gpuOnly_ = false;
  return pixels_;
}

void Texture::MarkDirty() {
  // Fetched first because the next upload sends pixels_, which is empty while GL has the sole
  // copy.
  FetchCpuCopy();
  dirty_ = true;
  stamp_ = g_nextStamp++;
}

void Texture::FetchCpuCopy() const {
  if (HasCpuCopy() || width_ <= 0 || height_ <= 0) return;
  GpuOnlyTextures().erase(this);
  std::vector<std::uint8_t>().swap(coverage_);  // the pixels answer again
  if (!id_ || generation_ != GlContext::LiveGeneration()) {
    Log::Warning("Texture '" + name_ + "': it went with its GL context before it could be read back");
    // White stands in for the lost picture, so a later upload still has a full buffer to read.
    pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 255);
    return;
  }
  // GL 3.3 and ES 3.0 alike read a texture through a framebuffer it is attached to.
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  GLuint fbo = 0;
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, id_, 0);
  pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 255);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Read through the framebuffer, an alpha stored alone comes back as red.
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
    if (storedAsAlpha_)
      for (size_t i = 0; i < pixels_.size(); i += 4) {
        // The swizzle does not apply to framebuffer reads, so alpha 128 arrives as red 128. It is
        // copied to alpha before red is overwritten, giving 255, 255, 255, 128.
        pixels_[i + 3] = pixels_[i];
        pixels_[i] = pixels_[i + 1] = pixels_[i + 2] = 255;
      }
  } else {
    Log::Warning("Texture '" + name_ + "': cannot read it back from GL");
  }
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  glDeleteFramebuffers(1, &fbo);
}

void Texture::FetchAllCpuCopies() {
  // A copy of the set, since FetchCpuCopy erases from it during the loop.
  const std::vector<const Texture*> textures(GpuOnlyTextures().begin(), GpuOnlyTextures().end());
  for (const Texture* t : textures) t->FetchCpuCopy();
}

std::shared_ptr<Texture> Texture::Create(int width, int height, std::vector<std::uint8_t> rgba, std::string name) {
  return std::make_shared<Texture>(width, height, std::move(rgba), std::move(name));
}

std::shared_ptr<Texture> Texture::Load(const std::string& path) {
  int w = 0, h = 0, n = 0;
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!data) {
    Log::Error("Texture: cannot read " + path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "?"));
    return nullptr;
  }
  std::vector<std::uint8_t> px(data, data + static_cast<size_t>(w) * h * 4);
  stbi_image_free(data);
  return Create(w, h, std::move(px), path);
}

std::shared_ptr<Texture> Texture::White() {
  static std::shared_ptr<Texture> white = [] {
    auto t = Create(1, 1, {255, 255, 255, 255}, "white");
    t->linearFilter = false;  // one texel: filtering would only cost time
    return t;
  }();
  return white;
}

void Texture::ReleaseGpu() {
  // Has to come before the delete, while the GL texture can still be read.
  FetchCpuCopy();
  if (id_ && generation_ == GlContext::LiveGeneration()) glDeleteTextures(1, &id_);
  id_ = 0;
  dirty_ = true;
}

bool Texture::Upload() const {
  if (id_ && generation_ != GlContext::LiveGeneration()) {
    FetchCpuCopy();  // warns: the pixels went with the old context
    id_ = 0;
    dirty_ = true;
  }
  if (!dirty_ && id_) return true;
  if (!id_) {
    glGenTextures(1, &id_);
    generation_ = GlContext::LiveGeneration();
  }
  glBindTexture(GL_TEXTURE_2D, id_);
  // Rows of the one-byte format are not padded: with GL's default alignment of 4, a row 5 texels
  // wide would be read as 8 bytes.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const std::vector<std::uint8_t> alpha = whiteAsAlpha_ ? AlphaOfWhite() : std::vector<std::uint8_t>();
  storedAsAlpha_ = !alpha.empty();
  if (storedAsAlpha_) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width_, height_, 0, GL_RED, GL_UNSIGNED_BYTE, alpha.data());
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
  }
  // GL 3.3 and ES 3.0 both swizzle per channel: white, the stored byte as alpha.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, storedAsAlpha_ ? GL_ONE : GL_RED);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, storedAsAlpha_ ? GL_ONE : GL_GREEN);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, storedAsAlpha_ ? GL_ONE : GL_BLUE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, storedAsAlpha_ ? GL_RED : GL_ALPHA);
  GLint mag = linearFilter ? GL_LINEAR : GL_NEAREST;
  // GL's default minifying filter expects mipmaps, so a texture without them needs this set too.
  // The filter and wrap fields are read here alone: changing them later shows after the next real
  // upload.
  GLint min = mipmaps ? (linearFilter ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST) : mag;
  if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  dirty_ = false;
  if (gpuOnly_) {
    // The mask is made from the pixels, so it comes before they go. Swapping with an empty vector
    // gives the memory back, which clear() would not.
    KeepCoverageMask();
    FreedMemory::Note(pixels_.capacity());
    std::vector<std::uint8_t>().swap(pixels_);
    GpuOnlyTextures().insert(this);
  }
  return true;
}

std::vector<std::uint8_t> Texture::AlphaOfWhite() const {
  std::vector<std::uint8_t> alpha(pixels_.size() / 4);
  for (size_t i = 0; i < alpha.size(); ++i) {
    const std::uint8_t* p = &pixels_[i * 4];
    if (p[0] != 255 || p[1] != 255 || p[2] != 255) return {};
    alpha[i] = p[3];
  }
  return alpha;
}

void Texture::KeepCoverageMask() const {
  const size_t texels = static_cast<size_t>(width_) * height_;
  coverage_.assign((texels + 3) / 4, 0);
  for (size_t i = 0; i < texels; ++i) {
    const std::uint8_t bits = CoverageOf(&pixels_[i * 4]);
    // Four texels share a byte, the first in the lowest bits. Texel 5, if opaque white, is level 3
    // and goes into byte 1 shifted by 2, which sets 12.
    const int level = (bits & COVER_WHITE) ? 3 : (bits & COVER_OPAQUE) ? 2 : (bits & COVER_SEEN) ? 1 : 0;
    coverage_[i / 4] |= static_cast<std::uint8_t>(level << (i % 4 * 2));
  }
}

bool Texture::Bind(int unit) const {
  if (GlContext::LiveGeneration() == 0) return false;
  glActiveTexture(GL_TEXTURE0 + unit);
  // Upload binds to the active unit, so the unit is chosen first. It returns early without binding
  // when nothing changed, hence the bind below.
  if (!Upload()) return false;
  glBindTexture(GL_TEXTURE_2D, id_);
  return true;
}

}  // namespace engine
