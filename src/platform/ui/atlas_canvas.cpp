/*
 * Paints anti-aliased shapes and text into a float RGBA canvas and converts it to bytes for the
 * atlas. Each shape method turns its arguments into a signed distance function and a bounding box
 * for FillSdf, which visits the pixels and blends by coverage; text blends the coverage from
 * stb_truetype glyph bitmaps instead. Later calls paint over earlier ones, so the order of calls
 * is part of a picture. Font bytes sit in a cache shared by all canvases until ForgetFonts empties
 * it.
 */
#include "platform/ui/atlas_canvas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

namespace engine {

namespace {

using FontCache = std::map<std::string, std::unique_ptr<std::vector<unsigned char>>>;

FontCache& Fonts() {
  static FontCache cache;
  return cache;
}

// Font files are read once per painting: the atlas asks for the same two faces often.
const std::vector<unsigned char>* FontBytes(const std::string& path) {
  FontCache& cache = Fonts();
  auto it = cache.find(path);
  if (it != cache.end()) return it->second.get();
  std::ifstream in(path, std::ios::binary);
  std::unique_ptr<std::vector<unsigned char>> bytes;
  if (in) bytes = std::make_unique<std::vector<unsigned char>>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  auto* raw = bytes.get();
  // A file that could not be opened is stored as null, so it is not tried again until ForgetFonts.
  // The vector sits behind a unique_ptr, so the returned pointer holds while other fonts are
  // added.
  cache[path] = std::move(bytes);
  return raw;
}

// Two-byte example: C3 89 gives (3 << 6) | 9 = C9, the letter É. Each byte of a longer sequence
// becomes its own question mark.
std::u32string Decode(std::string_view s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      out.push_back(c), ++i;
    } else if ((c >> 5) == 6 && i + 1 < s.size()) {
      out.push_back(((c & 0x1F) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3F)), i += 2;
    } else {
      out.push_back(U'?'), ++i;
    }
  }
  return out;
}

}  // namespace

AtlasCanvas::AtlasCanvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, Color(0)) {}

Color AtlasCanvas::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color(0);
  return pixels_[static_cast<size_t>(y) * width_ + x];
}

float AtlasCanvas::RoundedBoxSdf(Vec2 p, Vec2 centre, Vec2 half, float r) {
  // A radius beyond the shorter half side is cut to it: halves of 16 and 8 with radius 14 give 8,
  // a pill.
  r = std::min({r, half.x, half.y});
  Vec2 q = glm::abs(p - centre) - (half - Vec2(r));
  // The first term measures outside the inner box, the second inside it. At the centre of a 40 x
  // 40 box with radius 10, q is (-10, -10) and the result 0 - 10 - 10 = -20.
  return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float AtlasCanvas::SegmentSdf(Vec2 p, Vec2 a, Vec2 b, float halfWidth) {
  Vec2 ab = b - a;
  float len2 = glm::dot(ab, ab);
  // Clamping t to the segment gives the round caps; a segment of no length becomes a dot.
  float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + ab * t)) - halfWidth;
}

void AtlasCanvas::FillRect(Vec2 min, Vec2 max, const Color& color) {
  Vec2 c = (min + max) * 0.5f, h = (max - min) * 0.5f;
  FillSdf([=](Vec2 p) { return RoundedBoxSdf(p, c, h, 0); }, color, min, max);
}

void AtlasCanvas::FillRoundedRect(Vec2 min, Vec2 max, float radius, const Color& color) {
  Vec2 c = (min + max) * 0.5f, h = (max - min) * 0.5f;
  FillSdf([=](Vec2 p) { return RoundedBoxSdf(p, c, h, radius); }, color, min, max);
}

void AtlasCanvas::FillRoundedRectGradient(Vec2 min, Vec2 max, float radius, const Color& top, const Color& bottom) {
  Vec2 c = (min + max) * 0.5f, h = (max - min) * 0.5f;
  FillSdf([=](Vec2 p) { return RoundedBoxSdf(p, c, h, radius); },
          [=](Vec2 p) { return glm::mix(top, bottom, std::clamp((p.y - min.y) / (max.y - min.y), 0.0f, 1.0f)); }, min,
          max);
}

void AtlasCanvas::StrokeRoundedRect(Vec2 min, Vec2 max, float radius, float w, const Color& color) {
  Vec2 c = (min + max) * 0.5f, h = (max - min) * 0.5f - Vec2(w * 0.5f);
  FillSdf([=](Vec2 p) { return std::abs(RoundedBoxSdf(p, c, h, radius - w * 0.5f)) - w * 0.5f; }, color, min, max);
}

void AtlasCanvas::FillCircle(Vec2 centre, float r, const Color& color) {
  FillSdf([=](Vec2 p) { return glm::length(p - centre) - r; }, color, centre - Vec2(r), centre + Vec2(r));
}

void AtlasCanvas::Ring(Vec2 centre, float r, float w, const Color& color) {
  float outer = r + w * 0.5f;
  FillSdf([=](Vec2 p) { return std::abs(glm::length(p - centre) - r) - w * 0.5f; }, color, centre - Vec2(outer),
          centre + Vec2(outer));
}

void AtlasCanvas::FillPolygon(const std::vector<Vec2>& pts, const Color& color) {
  if (pts.size() < 3) return;
  float area = 0;
  Vec2 lo = pts[0], hi = pts[0];
  for (size_t i = 0; i < pts.size(); ++i) {
    const Vec2 &a = pts[i], &b = pts[(i + 1) % pts.size()];
    area += a.x * b.y - b.x * a.y;
    lo = glm::min(lo, a);
    hi = glm::max(hi, a);
  }
  // The sign of the area tells the winding and turns the normals outward for either direction.
  const float sign = area > 0 ? 1.0f : -1.0f;
  std::vector<std::pair<Vec2, Vec2>> edges;  // point, outward normal
  for (size_t i = 0; i < pts.size(); ++i) {
    Vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
    Vec2 d = glm::normalize(b - a);
    edges.push_back({a, Vec2(d.y, -d.x) * sign});
  }
  FillSdf(
      [edges](Vec2 p) {
        float d = -1e9f;
        // The largest distance to an edge line is negative only inside all of them, which is why
        // the polygon must be convex.
        for (auto& [a, n] : edges) d = std::max(d, glm::dot(p - a, n));
        return d;
      },
      color, lo, hi);
}

void AtlasCanvas::Line(Vec2 a, Vec2 b, float w, const Color& color) {
  Vec2 pad(w);
  FillSdf([=](Vec2 p) { return SegmentSdf(p, a, b, w * 0.5f); }, color, glm::min(a, b) - pad, glm::max(a, b) + pad);
}

void AtlasCanvas::Arc(Vec2 centre, float r, float w, float fromDeg, float toDeg, const Color& color) {
  const float outer = r + w * 0.5f;
  const float a0 = fromDeg * DEG2RAD, a1 = toDeg * DEG2RAD;
  const Vec2 e0 = centre + Vec2(std::cos(a0), std::sin(a0)) * r, e1 = centre + Vec2(std::cos(a1), std::sin(a1)) * r;
  FillSdf(
      [=](Vec2 p) {
        Vec2 d = p - centre;
        // atan2 gives -180 to 180 degrees, so the angle is raised by full turns until it reaches
        // the start. In a sweep from 80 to 370, a pixel at 5 becomes 365 and lies inside.
        float ang = std::atan2(d.y, d.x);
        while (ang < a0) ang += 2 * 3.14159265f;
        if (ang <= a1) return std::abs(glm::length(d) - r) - w * 0.5f;
        // Outside the sweep: round caps at both ends.
        return std::min(glm::length(p - e0), glm::length(p - e1)) - w * 0.5f;
      },
      color, centre - Vec2(outer), centre + Vec2(outer));
}

void AtlasCanvas::ForgetFonts() { Fonts().clear(); }

bool AtlasCanvas::DrawTextCentred(std::string_view utf8, Vec2 centre, float px, const Color& color,
                                  const std::string& fontPath) {
  const std::vector<unsigned char>* ttf = FontBytes(fontPath);
  if (!ttf || ttf->empty()) return false;
  // info keeps pointers into the cached bytes, so the cache must not be emptied while drawing.
  stbtt_fontinfo info;
  if (!stbtt_InitFont(&info, ttf->data(), stbtt_GetFontOffsetForIndex(ttf->data(), 0))) return false;
  const float scale = stbtt_ScaleForPixelHeight(&info, px);
  int ascent, descent, gap;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  std::u32string text = Decode(utf8);
  // This sum must match the pen steps below, kerning included, or the text lands off centre.
  float width = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    int adv, lsb;
    stbtt_GetCodepointHMetrics(&info, int(text[i]), &adv, &lsb);
    width += adv * scale;
    if (i + 1 < text.size()) width += stbtt_GetCodepointKernAdvance(&info, int(text[i]), int(text[i + 1])) * scale;
  }
  // Centre the cap height, not the full ascent-descent box, so badges look balanced.
  int x0, y0, x1, y1;
  stbtt_GetCodepointBox(&info, 'H', &x0, &y0, &x1, &y1);
  // Font heights run up and canvas rows down, so the baseline goes half a cap height below the
  // centre.
  float baseline = centre.y + y1 * scale * 0.5f;
  float penX = centre.x - width * 0.5f;
  for (size_t i = 0; i < text.size(); ++i) {
    int w, h, xoff, yoff;
    // The fraction of the pen position goes into the rasteriser and the whole part into ox: at
    // 10.3 the glyph is shifted by 0.3 and placed from column 10 plus xoff.
    float shiftX = penX - std::floor(penX);
    unsigned char* bmp =
        stbtt_GetCodepointBitmapSubpixel(&info, scale, scale, shiftX, 0, int(text[i]), &w, &h, &xoff, &yoff);
    int ox = int(std::floor(penX)) + xoff, oy = int(std::round(baseline)) + yoff;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (bmp[y * w + x] && ox + x >= 0 && oy + y >= 0 && ox + x < width_ && oy + y < height_)
          Blend(ox + x, oy + y, color, bmp[y * w + x] / 255.0f);
    stbtt_FreeBitmap(bmp, nullptr);
    int adv, lsb;
    stbtt_GetCodepointHMetrics(&info, int(text[i]), &adv, &lsb);
    penX += adv * scale;
    if (i + 1 < text.size()) penX += stbtt_GetCodepointKernAdvance(&info, int(text[i]), int(text[i + 1])) * scale;
  }
  return true;
}

void AtlasCanvas::CopyTo(std::vector<std::uint8_t>& dst, int dstWidth, int x, int y) const {
  auto to8 = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  for (int j = 0; j < height_; ++j) {
    const Color* row = &pixels_[static_cast<size_t>(j) * width_];
    std::uint8_t* out = &dst[(static_cast<size_t>(y + j) * dstWidth + x) * 4];
    for (int i = 0; i < width_; ++i, out += 4) {
      Color c = row[i];
      if (c.w <= 0) {
        // A transparent texel takes the colour of its painted neighbours, so bilinear
        // filtering at a shape's edge does not fade it toward black.
        Vec3 sum(0);
        float n = 0;
        for (int dy = std::max(0, j - 1); dy <= std::min(height_ - 1, j + 1); ++dy)
          for (int dx = std::max(0, i - 1); dx <= std::min(width_ - 1, i + 1); ++dx) {
            const Color& o = pixels_[static_cast<size_t>(dy) * width_ + dx];
            sum += Vec3(o) * o.w;
            n += o.w;
          }
        // Weighted by alpha, so faint neighbours count less; the alpha itself stays 0 and nothing
        // becomes visible.
        c = n > 0 ? Color(sum / n, 0) : Color(0);
      }
      out[0] = to8(c.x);
      out[1] = to8(c.y);
      out[2] = to8(c.z);
      out[3] = to8(c.w);
    }
  }
}

}  // namespace engine
