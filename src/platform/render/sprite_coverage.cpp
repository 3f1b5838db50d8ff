#include "platform/render/sprite_coverage.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float EPSILON = 1e-3f;
// A bound on the cache: UI that animates uvs (scrolling bars) makes new keys each frame.
constexpr size_t MAX_REGIONS = 8192;

bool Near(Vec2 a, Vec2 b) { return std::abs(a.x - b.x) < EPSILON && std::abs(a.y - b.y) < EPSILON; }

// Corners clockwise from the top-left with the uvs of DrawQuad2D's rectangle form.
bool UvIsRect(const SpriteQuad& q) {
  return q.uvs[0].y == q.uvs[1].y && q.uvs[1].x == q.uvs[2].x && q.uvs[2].y == q.uvs[3].y &&
         q.uvs[3].x == q.uvs[0].x && q.uvs[0].x < q.uvs[1].x && q.uvs[0].y < q.uvs[3].y;
}

bool IsParallelogram(const SpriteQuad& q) { return Near(q.corners[0] + q.corners[2], q.corners[1] + q.corners[3]); }

bool IsAxisAlignedRect(const SpriteQuad& q) {
  return q.corners[0].y == q.corners[1].y && q.corners[1].x == q.corners[2].x && q.corners[2].y == q.corners[3].y &&
         q.corners[3].x == q.corners[0].x && q.corners[0].x <= q.corners[1].x && q.corners[0].y <= q.corners[3].y;
}

// The box of the quad's corners (its clip left aside: the scissor rounds it to pixels).
Rect Extent(const SpriteQuad& q) {
  Vec2 lo = glm::min(glm::min(q.corners[0], q.corners[1]), glm::min(q.corners[2], q.corners[3]));
  Vec2 hi = glm::max(glm::max(q.corners[0], q.corners[1]), glm::max(q.corners[2], q.corners[3]));
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool Contains(const Rect& outer, const Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.xMax() <= outer.xMax() && inner.yMax() <= outer.yMax();
}

}  // namespace

size_t SpriteCoverage::KeyHash::operator()(const Key& k) const {
  size_t h = std::hash<std::uint64_t>()(k.stamp);
  for (int v : {k.x0, k.y0, k.x1, k.y1}) h = h * 1000003u ^ std::hash<int>()(v);
  return h;
}

SpriteCoverage::Region SpriteCoverage::Scan(const Texture& t, int x0, int y0, int x1, int y1) {
  // Linear filtering blends a sample with its neighbours: a texel one outside the
  // region can still colour its edge, and is part of what must be opaque.
  const int w = t.Width(), h = t.Height();
  const int sx0 = std::max(0, x0 - 1), sy0 = std::max(0, y0 - 1), sx1 = std::min(w, x1 + 1), sy1 = std::min(h, y1 + 1);
  // A texture held in GL alone answers from its coverage mask: reading its pixels back
  // would bring the whole image onto the CPU again.
  const std::uint8_t* px = t.HasCpuCopy() ? t.Pixels().data() : nullptr;
  int minX = x1, minY = y1, maxX = x0 - 1, maxY = y0 - 1;
  bool opaque = true, white = true;
  for (int y = sy0; y < sy1; ++y)
    for (int x = sx0; x < sx1; ++x) {
      const size_t i = static_cast<size_t>(y) * w + x;
      const std::uint8_t c = px ? Texture::CoverageOf(px + i * 4) : t.MaskedCoverage(i);
      opaque = opaque && (c & Texture::COVER_OPAQUE);
      white = white && (c & Texture::COVER_WHITE);
      if (!(c & Texture::COVER_SEEN)) continue;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    }
  Region r;
  r.opaque = opaque;
  r.white = white;
  if (maxX < minX) {
    r.empty = true;
    return r;
  }
  // One texel more on each side: a sample further out than that touches transparent
  // texels only (filtered or not), so the pixel it shades blends nothing.
  const float fx0 = std::max<float>(x0, minX - 1), fy0 = std::max<float>(y0, minY - 1);
  const float fx1 = std::min<float>(x1, maxX + 2), fy1 = std::min<float>(y1, maxY + 2);
  r.uv = {fx0 / w, fy0 / h, (fx1 - fx0) / w, (fy1 - fy0) / h};
  return r;
}

const SpriteCoverage::Region& SpriteCoverage::Of(const Texture& t, const Rect& uv) {
  const int w = t.Width(), h = t.Height();
  Key key{t.ContentStamp(), int(std::floor(uv.x * w)), int(std::floor(uv.y * h)), int(std::ceil(uv.xMax() * w)),
          int(std::ceil(uv.yMax() * h))};
  if (auto it = regions_.find(key); it != regions_.end()) return it->second;
  if (regions_.size() >= MAX_REGIONS) regions_.clear();
  Region r;
  const size_t texels = static_cast<size_t>(w) * h;
  const bool known = t.HasCpuCopy() ? t.Pixels().size() >= texels * 4 : t.HasCoverageMask();
  if (!known || key.x0 < 0 || key.y0 < 0 || key.x1 > w || key.y1 > h) {
    r.uv = {0, 0, 1, 1};  // nothing known: all of it may show
  } else {
    r = Scan(t, key.x0, key.y0, key.x1, key.y1);
  }
  return regions_.emplace(key, r).first->second;
}

bool SpriteCoverage::Trim(SpriteQuad& q) {
  if (!q.texture || q.texture->repeat || q.texture->mipmaps || !UvIsRect(q) || !IsParallelogram(q)) return true;
  const Rect uv{q.uvs[0].x, q.uvs[0].y, q.uvs[1].x - q.uvs[0].x, q.uvs[3].y - q.uvs[0].y};
  const Region& region = Of(*q.texture, uv);
  if (region.empty) return false;
  const Rect r = Rect::Intersect(region.uv, uv);
  if (r == uv || r.width <= 0 || r.height <= 0) return true;
  // Corner 0 carries uv's top-left; corners 1 and 3 step along u and v.
  const Vec2 origin = q.corners[0], alongU = q.corners[1] - q.corners[0], alongV = q.corners[3] - q.corners[0];
  const float u0 = (r.x - uv.x) / uv.width, u1 = (r.xMax() - uv.x) / uv.width;
  const float v0 = (r.y - uv.y) / uv.height, v1 = (r.yMax() - uv.y) / uv.height;
  q.corners[0] = origin + alongU * u0 + alongV * v0;
  q.corners[1] = origin + alongU * u1 + alongV * v0;
  q.corners[2] = origin + alongU * u1 + alongV * v1;
  q.corners[3] = origin + alongU * u0 + alongV * v1;
  q.uvs[0] = {r.x, r.y};
  q.uvs[1] = {r.xMax(), r.y};
  q.uvs[2] = {r.xMax(), r.yMax()};
  q.uvs[3] = {r.x, r.yMax()};
  return true;
}

bool SpriteCoverage::Opaque(const SpriteQuad& q) {
  if (q.color.w < 1.0f || q.clip || !IsAxisAlignedRect(q)) return false;
  if (!q.texture) return true;
  if (q.texture->repeat || q.texture->mipmaps || !UvIsRect(q)) return false;
  const Rect uv{q.uvs[0].x, q.uvs[0].y, q.uvs[1].x - q.uvs[0].x, q.uvs[3].y - q.uvs[0].y};
  return Of(*q.texture, uv).opaque;
}

bool SpriteCoverage::SamplesWhite(const SpriteQuad& q) {
  if (!q.texture || q.texture->repeat || q.texture->mipmaps || !UvIsRect(q)) return false;
  const Rect uv{q.uvs[0].x, q.uvs[0].y, q.uvs[1].x - q.uvs[0].x, q.uvs[3].y - q.uvs[0].y};
  return Of(*q.texture, uv).white;
}

bool SpriteCoverage::Covers(const SpriteQuad& top, const SpriteQuad& below) {
  return Opaque(top) && Contains(Extent(top), Extent(below));
}

}  // namespace engine
