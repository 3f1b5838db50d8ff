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

Rect UvOf(const SpriteQuad& q) { return {q.uvs[0].x, q.uvs[0].y, q.uvs[1].x - q.uvs[0].x, q.uvs[3].y - q.uvs[0].y}; }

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

SpriteCoverage::Key SpriteCoverage::KeyOf(const Texture& t, const Rect& uv) {
  const int w = t.Width(), h = t.Height();
  return {t.ContentStamp(), int(std::floor(uv.x * w)), int(std::floor(uv.y * h)), int(std::ceil(uv.xMax() * w)),
          int(std::ceil(uv.yMax() * h))};
}

bool SpriteCoverage::Known(const Texture& t, const Key& key) {
  const size_t texels = static_cast<size_t>(t.Width()) * t.Height();
  const bool held = t.HasCpuCopy() ? t.Pixels().size() >= texels * 4 : t.HasCoverageMask();
  return held && key.x0 >= 0 && key.y0 >= 0 && key.x1 <= t.Width() && key.y1 <= t.Height();
}

const SpriteCoverage::Region& SpriteCoverage::Of(const Texture& t, const Rect& uv) {
  const Key key = KeyOf(t, uv);
  if (auto it = regions_.find(key); it != regions_.end()) return it->second;
  if (regions_.size() >= MAX_REGIONS) regions_.clear();
  Region r;
  if (!Known(t, key)) {
    r.uv = {0, 0, 1, 1};  // nothing known: all of it may show
  } else {
    r = Scan(t, key.x0, key.y0, key.x1, key.y1);
  }
  return regions_.emplace(key, r).first->second;
}

std::vector<SpriteCoverage::Row> SpriteCoverage::ScanRows(const Texture& t, const Key& k) {
  const int w = t.Width(), h = t.Height();
  const int sx0 = std::max(0, k.x0 - 1), sx1 = std::min(w, k.x1 + 1);
  const int sy0 = std::max(0, k.y0 - 1), sy1 = std::min(h, k.y1 + 1);
  const std::uint8_t* px = t.HasCpuCopy() ? t.Pixels().data() : nullptr;
  const size_t cols = static_cast<size_t>(sx1 - sx0);
  // The seen texels of each texture row, margins included, and which are opaque white.
  std::vector<Span> seen(static_cast<size_t>(sy1 - sy0));
  std::vector<std::uint8_t> white(seen.size() * cols);
  for (int y = sy0; y < sy1; ++y) {
    Span& s = seen[static_cast<size_t>(y - sy0)];
    s = {sx1, sx0 - 1};
    for (int x = sx0; x < sx1; ++x) {
      const size_t i = static_cast<size_t>(y) * w + x;
      const std::uint8_t c = px ? Texture::CoverageOf(px + i * 4) : t.MaskedCoverage(i);
      white[static_cast<size_t>(y - sy0) * cols + static_cast<size_t>(x - sx0)] = c & Texture::COVER_WHITE;
      if (!(c & Texture::COVER_SEEN)) continue;
      s.x0 = std::min(s.x0, x);
      s.x1 = std::max(s.x1, x);
    }
  }
  // A row shows what its samples reach: the rows next to it through filtering, and one
  // texel more on each side (as in Scan). Its white middle is the longest run of columns
  // white in those three rows, less the texel on each side a sample there still reads.
  std::vector<Row> rows(static_cast<size_t>(k.y1 - k.y0));
  for (int y = k.y0; y < k.y1; ++y) {
    int minX = sx1, maxX = sx0 - 1;
    const int n0 = std::max(sy0, y - 1), n1 = std::min(sy1, y + 2);
    for (int n = n0; n < n1; ++n) {
      minX = std::min(minX, seen[static_cast<size_t>(n - sy0)].x0);
      maxX = std::max(maxX, seen[static_cast<size_t>(n - sy0)].x1);
    }
    Row& row = rows[static_cast<size_t>(y - k.y0)];
    if (maxX >= minX) row.shows = {std::max(k.x0, minX - 1), std::min(k.x1, maxX + 2)};
    int run = 0;
    for (int x = sx0; x < sx1; ++x) {
      bool all = true;
      for (int n = n0; n < n1; ++n) all = all && white[static_cast<size_t>(n - sy0) * cols + static_cast<size_t>(x - sx0)];
      run = all ? run + 1 : 0;
      if (run > row.white.x1 - row.white.x0 + 2) row.white = {x - run + 2, x};
    }
  }
  return rows;
}

const std::vector<SpriteCoverage::Row>& SpriteCoverage::RowsOf(const Texture& t, const Key& key) {
  if (auto it = rows_.find(key); it != rows_.end()) return it->second;
  if (rows_.size() >= MAX_REGIONS) rows_.clear();
  return rows_.emplace(key, ScanRows(t, key)).first->second;
}

bool SpriteCoverage::Trim(SpriteQuad& q) {
  if (!q.texture || q.texture->repeat || q.texture->mipmaps || !UvIsRect(q) || !IsParallelogram(q)) return true;
  const Rect uv = UvOf(q);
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

void SpriteCoverage::Split(const SpriteQuad& q, float minSaving, std::vector<SpriteQuad>& out) {
  SpriteQuad whole = q;
  if (!q.texture || q.texture->repeat || q.texture->mipmaps || !UvIsRect(q) || !IsAxisAlignedRect(q) ||
      !Known(*q.texture, KeyOf(*q.texture, UvOf(q)))) {
    if (Trim(whole)) out.push_back(whole);
    return;
  }
  const Rect uv = UvOf(q);
  const Key key = KeyOf(*q.texture, uv);
  const std::vector<Row>& rows = RowsOf(*q.texture, key);
  // The uv rectangle in texels; its edges need not fall on texel edges.
  const float w = float(q.texture->Width()), h = float(q.texture->Height());
  const float tu0 = uv.x * w, tu1 = uv.xMax() * w, tv0 = uv.y * h, tv1 = uv.yMax() * h;
  if (tu1 <= tu0 || tv1 <= tv0) return;
  const float pixelsPerTexel = std::abs((q.corners[1].x - q.corners[0].x) * (q.corners[3].y - q.corners[0].y)) /
                               ((tu1 - tu0) * (tv1 - tv0));
  auto width = [&](Span s) { return std::max(0.0f, std::min<float>(s.x1, tu1) - std::max<float>(s.x0, tu0)); };
  auto top = [&](int row) { return std::max<float>(float(key.y0 + row), tv0); };
  auto bottom = [&](int row) { return std::min<float>(float(key.y0 + row + 1), tv1); };
  Span band, white;
  int first = -1, last = -1;
  for (int r = 0; r < int(rows.size()); ++r) {
    const Row& row = rows[size_t(r)];
    if (row.shows.Empty() || width(row.shows) <= 0) continue;
    if (first >= 0) {
      const Span joined{std::min(band.x0, row.shows.x0), std::max(band.x1, row.shows.x1)};
      const float together = width(joined) * (bottom(r) - top(first));
      const float apart = width(band) * (bottom(last) - top(first)) + width(row.shows) * (bottom(r) - top(r));
      if ((together - apart) * pixelsPerTexel < minSaving) {
        band = joined;
        // Rows left out between (nothing shows there) need no white: they are not drawn.
        white = {std::max(white.x0, row.white.x0), std::min(white.x1, row.white.x1)};
        last = r;
        continue;
      }
      EmitBand(q, uv, band, white, top(first), bottom(last), pixelsPerTexel, out);
    }
    band = row.shows;
    white = row.white;
    first = last = r;
  }
  if (first >= 0) EmitBand(q, uv, band, white, top(first), bottom(last), pixelsPerTexel, out);
}

void SpriteCoverage::EmitBand(const SpriteQuad& q, const Rect& uv, Span shows, Span white, float y0, float y1,
                              float pixelsPerTexel, std::vector<SpriteQuad>& out) {
  const float w = float(q.texture->Width());
  const float x0 = std::max(float(shows.x0), uv.x * w), x1 = std::min(float(shows.x1), uv.xMax() * w);
  const float m0 = std::max(float(white.x0), x0), m1 = std::min(float(white.x1), x1);
  if (m1 <= m0 || (m1 - m0) * (y1 - y0) * pixelsPerTexel < UNTEXTURED_MIDDLE_MIN_PIXELS) {
    out.push_back(Piece(q, uv, x0, y0, x1, y1));
    return;
  }
  // The sides first, then the middle: the pieces do not overlap, and the sides stay in the
  // run of their texture.
  if (m0 > x0) out.push_back(Piece(q, uv, x0, y0, m0, y1));
  if (x1 > m1) out.push_back(Piece(q, uv, m1, y0, x1, y1));
  SpriteQuad middle = Piece(q, uv, m0, y0, m1, y1);
  middle.texture = nullptr;
  out.push_back(middle);
}

SpriteQuad SpriteCoverage::Piece(const SpriteQuad& q, const Rect& uv, float x0, float y0, float x1, float y1) {
  // Edges on the quad's own keep its exact corners and uvs, so what is left of the quad
  // is rasterised as before; cut edges are computed once for both bands that share them.
  const float w = float(q.texture->Width()), h = float(q.texture->Height());
  auto at = [](float from, float to, float part) { return part == 0 ? from : part == 1 ? to : from + (to - from) * part; };
  auto part = [](float edge, float lo, float hi) { return edge <= lo ? 0.0f : edge >= hi ? 1.0f : (edge - lo) / (hi - lo); };
  const float pu0 = part(x0, uv.x * w, uv.xMax() * w), pu1 = part(x1, uv.x * w, uv.xMax() * w);
  const float pv0 = part(y0, uv.y * h, uv.yMax() * h), pv1 = part(y1, uv.y * h, uv.yMax() * h);
  const float sx0 = at(q.corners[0].x, q.corners[1].x, pu0), sx1 = at(q.corners[0].x, q.corners[1].x, pu1);
  const float sy0 = at(q.corners[0].y, q.corners[3].y, pv0), sy1 = at(q.corners[0].y, q.corners[3].y, pv1);
  const float u0 = pu0 == 0 ? q.uvs[0].x : x0 / w, u1 = pu1 == 1 ? q.uvs[1].x : x1 / w;
  const float v0 = pv0 == 0 ? q.uvs[0].y : y0 / h, v1 = pv1 == 1 ? q.uvs[3].y : y1 / h;
  SpriteQuad p = q;
  p.corners[0] = {sx0, sy0};
  p.corners[1] = {sx1, sy0};
  p.corners[2] = {sx1, sy1};
  p.corners[3] = {sx0, sy1};
  p.uvs[0] = {u0, v0};
  p.uvs[1] = {u1, v0};
  p.uvs[2] = {u1, v1};
  p.uvs[3] = {u0, v1};
  return p;
}

bool SpriteCoverage::Opaque(const SpriteQuad& q) {
  if (q.color.w < 1.0f || q.clip || !IsAxisAlignedRect(q)) return false;
  if (!q.texture) return true;
  if (q.texture->repeat || q.texture->mipmaps || !UvIsRect(q)) return false;
  const Rect uv = UvOf(q);
  return Of(*q.texture, uv).opaque;
}

bool SpriteCoverage::SamplesWhite(const SpriteQuad& q) {
  if (!q.texture || q.texture->repeat || q.texture->mipmaps || !UvIsRect(q)) return false;
  const Rect uv = UvOf(q);
  return Of(*q.texture, uv).white;
}

bool SpriteCoverage::Covers(const SpriteQuad& top, const SpriteQuad& below) {
  return Opaque(top) && Contains(top.Bounds(), below.Bounds());
}

}  // namespace engine
