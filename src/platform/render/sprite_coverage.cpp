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

Rect UvRect(const SpriteQuad& q) { return {q.uvs[0].x, q.uvs[0].y, q.uvs[1].x - q.uvs[0].x, q.uvs[3].y - q.uvs[0].y}; }

// Sprites smaller than this many texels a side are not searched for a plain inside.
constexpr int MIN_INSIDE_TEXELS = 8;

// The largest rectangle of cells for which `good(x, y)` holds in [x0, x1) x [y0, y1)
// (heights of good runs per column, a stack per row), as texel bounds; zero size if none.
template <typename Good>
Rect LargestRectangle(int x0, int y0, int x1, int y1, Good good) {
  const int w = x1 - x0;
  std::vector<int> height(w + 1, 0), stack;
  long long best = 0;
  Rect found{};
  for (int y = y0; y < y1; ++y) {
    for (int i = 0; i < w; ++i) height[i] = good(x0 + i, y) ? height[i] + 1 : 0;
    stack.clear();
    for (int i = 0; i <= w; ++i) {
      while (!stack.empty() && height[stack.back()] >= height[i]) {
        const int h = height[stack.back()];
        stack.pop_back();
        const int left = stack.empty() ? 0 : stack.back() + 1;
        if (static_cast<long long>(h) * (i - left) > best) {
          best = static_cast<long long>(h) * (i - left);
          found = {float(x0 + left), float(y - h + 1), float(i - left), float(h)};
        }
      }
      stack.push_back(i);
    }
  }
  return found;
}

// Sample points that read only texels of the rectangle: half a texel in from its edges
// (a bilinear sample there weighs the texels beyond by nothing).
Rect SamplesInside(const Rect& texels, int w, int h) {
  if (texels.width < 2 || texels.height < 2) return {};
  return {(texels.x + 0.5f) / w, (texels.y + 0.5f) / h, (texels.width - 1) / w, (texels.height - 1) / h};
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
  const std::uint8_t* mask = px ? nullptr : t.CoverageMask().data();
  int minX = x1, minY = y1, maxX = x0 - 1, maxY = y0 - 1;
  bool opaque = true, white = true;
  for (int y = sy0; y < sy1; ++y)
    for (int x = sx0; x < sx1; ++x) {
      const size_t i = static_cast<size_t>(y) * w + x;
      const std::uint8_t c = px ? Texture::CoverageOf(px + i * 4) : mask[i];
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
  if (x1 - x0 >= MIN_INSIDE_TEXELS && y1 - y0 >= MIN_INSIDE_TEXELS) {
    auto flags = [&](int x, int y) {
      const size_t i = static_cast<size_t>(y) * w + x;
      return px ? Texture::CoverageOf(px + i * 4) : mask[i];
    };
    r.whiteInside = SamplesInside(
        LargestRectangle(x0, y0, x1, y1, [&](int x, int y) { return (flags(x, y) & Texture::COVER_WHITE) != 0; }), w, h);
    r.clearInside = SamplesInside(
        LargestRectangle(x0, y0, x1, y1, [&](int x, int y) { return (flags(x, y) & Texture::COVER_SEEN) == 0; }), w, h);
  }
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
  const bool known = t.HasCpuCopy() ? t.Pixels().size() >= texels * 4 : t.CoverageMask().size() >= texels;
  if (!known || key.x0 < 0 || key.y0 < 0 || key.x1 > w || key.y1 > h) {
    r.uv = {0, 0, 1, 1};  // nothing known: all of it may show
  } else {
    r = Scan(t, key.x0, key.y0, key.x1, key.y1);
  }
  return regions_.emplace(key, r).first->second;
}

bool SpriteCoverage::Trim(SpriteQuad& q) {
  if (!q.texture || q.texture->repeat || q.texture->mipmaps || !UvIsRect(q) || !IsParallelogram(q)) return true;
  const Rect uv = UvRect(q);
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
  const Rect uv = UvRect(q);
  return Of(*q.texture, uv).opaque;
}

bool SpriteCoverage::SamplesWhite(const SpriteQuad& q) {
  if (!q.texture || q.texture->repeat || q.texture->mipmaps || !UvIsRect(q)) return false;
  const Rect uv = UvRect(q);
  return Of(*q.texture, uv).white;
}

bool SpriteCoverage::CutInside(const SpriteQuad& q, double minPixels, std::vector<SpriteQuad>& out) {
  if (!q.texture || q.texture->repeat || q.texture->mipmaps || !UvIsRect(q) || !IsAxisAlignedRect(q)) return false;
  const Rect uv = UvRect(q);
  const Region& region = Of(*q.texture, uv);
  // Fractions of the quad, along u and v, that a plain inside spans.
  auto span = [&](const Rect& inside) {
    const Rect r = Rect::Intersect(inside, uv);
    return Rect{(r.x - uv.x) / uv.width, (r.y - uv.y) / uv.height, r.width / uv.width, r.height / uv.height};
  };
  const Vec2 size = q.corners[2] - q.corners[0];
  const Rect white = span(region.whiteInside), clear = span(region.clearInside);
  // A left-out pixel saves all of its cost, an untextured one about half.
  const double whitePixels = double(white.width) * white.height * size.x * size.y;
  const double clearPixels = double(clear.width) * clear.height * size.x * size.y;
  const bool cutClear = clearPixels * 2 >= whitePixels;
  const Rect inside = cutClear ? clear : white;
  if ((cutClear ? clearPixels : whitePixels) < minPixels || inside.width <= 0 || inside.height <= 0) return false;
  // Shared edges: each pixel of the quad falls in exactly one piece.
  const float fu[4] = {0, inside.x, inside.xMax(), 1}, fv[4] = {0, inside.y, inside.yMax(), 1};
  Vec2 at[4][4], tex[4][4];
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      at[i][j] = q.corners[0] + size * Vec2(fu[i], fv[j]);
      tex[i][j] = q.uvs[0] + Vec2(uv.width, uv.height) * Vec2(fu[i], fv[j]);
    }
  auto piece = [&](int i0, int j0, int i1, int j1, bool textured) {
    if (at[i0][j0].x >= at[i1][j1].x || at[i0][j0].y >= at[i1][j1].y) return;
    SpriteQuad p = q;
    const int is[4] = {i0, i1, i1, i0}, js[4] = {j0, j0, j1, j1};
    for (int k = 0; k < 4; ++k) {
      p.corners[k] = at[is[k]][js[k]];
      p.uvs[k] = tex[is[k]][js[k]];
    }
    if (!textured) p.texture = nullptr;
    out.push_back(p);
  };
  if (!cutClear) piece(1, 1, 2, 2, false);
  piece(0, 0, 3, 1, true);
  piece(0, 1, 1, 2, true);
  piece(2, 1, 3, 2, true);
  piece(0, 2, 3, 3, true);
  return true;
}

bool SpriteCoverage::Covers(const SpriteQuad& top, const SpriteQuad& below) {
  return Opaque(top) && Contains(Extent(top), Extent(below));
}

}  // namespace engine
