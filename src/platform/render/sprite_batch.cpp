#include "platform/render/sprite_batch.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/render/gl_context.h"
#include "platform/render/mesh_data.h"
#include "platform/render/sprite_coverage.h"

namespace engine {

namespace {

struct SpriteVertex {
  Vec2 position;
  Vec2 uv;
  std::uint32_t color;
};

bool SameClip(const std::optional<Rect>& a, const std::optional<Rect>& b) {
  return a.has_value() == b.has_value() && (!a || *a == *b);
}

constexpr double UNTEXTURED_MIN_PIXELS = 4096;

double Area(const SpriteQuad& q) {
  const Vec2 a = q.corners[1] - q.corners[0], b = q.corners[3] - q.corners[0];
  return std::abs(double(a.x) * b.y - double(a.y) * b.x);
}

}  // namespace

Rect Rect::Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Rect SpriteQuad::Bounds() const {
  const Vec2 lo = glm::min(glm::min(corners[0], corners[1]), glm::min(corners[2], corners[3]));
  const Vec2 hi = glm::max(glm::max(corners[0], corners[1]), glm::max(corners[2], corners[3]));
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

SpriteBatch::SpriteBatch() : coverage_(std::make_unique<SpriteCoverage>()) {}

SpriteBatch::~SpriteBatch() {
  if (vao_ && generation_ == GlContext::LiveGeneration()) {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ebo_);
  }
}

bool SpriteBatch::InitGl(const std::string& prelude, const std::string& shaderDir) {
  // Plain colour quads (panels, bars) skip the texture fetch: it is most of their cost
  // in a software rasteriser.
  if (!shader_.Load(prelude, "", shaderDir, "sprite") ||
      !untextured_.Load(prelude, "#define UNTEXTURED 1\n", shaderDir, "sprite"))
    return false;
  generation_ = GlContext::LiveGeneration();
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ebo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const GLsizei stride = sizeof(SpriteVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(SpriteVertex, position));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(SpriteVertex, uv));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, (void*)offsetof(SpriteVertex, color));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
  glBindVertexArray(0);
  return true;
}

void SpriteBatch::Begin(Vec2 screenSize) {
  screenSize_ = glm::max(screenSize, Vec2(1));
  quads_.clear();
  clipStack_.clear();
  sequence_ = 0;
}

void SpriteBatch::DrawQuad2D(const Rect& r, const Color& color, const Texture* texture, const Rect& uv, int order) {
  const Vec2 corners[4] = {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}};
  const Vec2 uvs[4] = {{uv.x, uv.y}, {uv.xMax(), uv.y}, {uv.xMax(), uv.yMax()}, {uv.x, uv.yMax()}};
  DrawQuad2D(corners, uvs, color, texture, order);
}

void SpriteBatch::DrawQuad2D(const Vec2 corners[4], const Vec2 uvs[4], const Color& color, const Texture* texture,
                             int order) {
  if (color.w <= 0.0f) return;
  SpriteQuad q;
  for (int i = 0; i < 4; ++i) {
    q.corners[i] = corners[i];
    q.uvs[i] = uvs[i];
  }
  q.color = color;
  q.texture = texture;
  if (!clipStack_.empty()) {
    q.clip = clipStack_.back();
    if (q.clip->width <= 0 || q.clip->height <= 0) return;
  }
  q.order = order;
  q.sequence = sequence_++;
  quads_.push_back(q);
}

void SpriteBatch::PushClipRect(const Rect& clip) {
  clipStack_.push_back(clipStack_.empty() ? clip : Rect::Intersect(clipStack_.back(), clip));
}

void SpriteBatch::PopClipRect() {
  if (!clipStack_.empty()) clipStack_.pop_back();
}

void SpriteBatch::End() {
  // The UI queues its quads in drawing order already: sort only when a caller asked for
  // another order, so a steady frame neither sorts nor takes a buffer for the sort.
  auto byOrder = [](const SpriteQuad& a, const SpriteQuad& b) { return a.order < b.order; };
  if (!std::is_sorted(quads_.begin(), quads_.end(), byOrder)) std::stable_sort(quads_.begin(), quads_.end(), byOrder);
  drawCalls_ = 0;
  for (size_t i = 0; i < quads_.size(); ++i)
    if (i == 0 || quads_[i].texture != quads_[i - 1].texture || !SameClip(quads_[i].clip, quads_[i - 1].clip))
      ++drawCalls_;
  drawnPixels_ = 0;
  if (vao_ && generation_ == GlContext::LiveGeneration() && !quads_.empty()) Flush();
}

glm::ivec2 SpriteBatch::HiddenRows() {
  if (!coverageCulling) return {0, 0};
  // Rectangles spanning the width from an edge; stacked ones are not joined (the game
  // has one such band, the banner).
  float bottomTop = screenSize_.y, topBottom = 0;
  for (const SpriteQuad& q : quads_) {
    if (q.corners[0].x > 0 || q.corners[1].x < screenSize_.x || !coverage_->Opaque(q)) continue;
    if (q.corners[2].y >= screenSize_.y) bottomTop = std::min(bottomTop, q.corners[0].y);
    if (q.corners[0].y <= 0) topBottom = std::max(topBottom, q.corners[2].y);
  }
  // Whole rows only: those whose pixel centres lie strictly inside the band.
  const int height = static_cast<int>(screenSize_.y);
  const int bottom = height - static_cast<int>(std::floor(bottomTop - 0.5f)) - 1;
  const int top = static_cast<int>(std::ceil(topBottom - 0.5f));
  return {std::clamp(bottom, 0, height), std::clamp(top, 0, height)};
}

void SpriteBatch::CollectDrawn() {
  if (coverageCulling)
    CullHidden();
  else
    drawn_ = quads_;
  if (coverageCulling) JoinRuns();
  for (const SpriteQuad& q : drawn_) drawnPixels_ += Area(q);
}

void SpriteBatch::CullHidden() {
  drawn_.clear();
  std::vector<size_t> covering;  // quads that hide what was drawn before them
  std::vector<SpriteQuad> pieces;
  for (const SpriteQuad& q : quads_) {
    pieces.clear();
    coverage_->Split(q, splitMinSaving, pieces);
    for (SpriteQuad& piece : pieces) Keep(piece, covering);
  }
  if (covering.empty()) return;
  size_t kept = 0;
  for (size_t i = 0; i < drawn_.size(); ++i) {
    bool hidden = false;
    for (size_t c : covering) hidden = hidden || (c > i && coverage_->Covers(drawn_[c], drawn_[i]));
    if (!hidden) drawn_[kept++] = drawn_[i];
  }
  drawn_.resize(kept);
}

void SpriteBatch::JoinRuns() {
  // Each quad moves back to the last one drawn with its texture and clip when nothing in
  // between shares a pixel with it: quads that do not overlap may be drawn in any order,
  // and one run fewer is one draw call and one change of program or texture fewer.
  joined_.clear();
  for (const SpriteQuad& q : drawn_) {
    const Rect qb = q.Bounds();
    size_t at = joined_.size();
    for (size_t m = joined_.size(); m-- > 0;) {
      if (joined_[m].texture == q.texture && SameClip(joined_[m].clip, q.clip)) {
        at = m + 1;
        break;
      }
      if (joined_[m].Bounds().Overlaps(qb)) break;
    }
    joined_.insert(joined_.begin() + static_cast<std::ptrdiff_t>(at), q);
  }
  drawn_.swap(joined_);
}

void SpriteBatch::Keep(SpriteQuad& q, std::vector<size_t>& covering) {
  // A large plain panel cut from the atlas's white: without its texture it costs half.
  // Small ones stay in their run of the atlas, where a change of texture costs a draw.
  if (Area(q) >= UNTEXTURED_MIN_PIXELS && coverage_->SamplesWhite(q)) q.texture = nullptr;
  if (coverage_->Opaque(q)) covering.push_back(drawn_.size());
  drawn_.push_back(q);
}

void SpriteBatch::Flush() {
  CollectDrawn();
  if (drawn_.empty()) return;
  const std::vector<SpriteQuad>& quads = drawn_;
  std::vector<SpriteVertex> verts;
  verts.reserve(quads.size() * 4);
  for (const SpriteQuad& q : quads) {
    std::uint32_t c = PackColor(q.color);
    for (int i = 0; i < 4; ++i) verts.push_back({q.corners[i], q.uvs[i], c});
  }
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, verts.size() * sizeof(SpriteVertex), verts.data(), GL_STREAM_DRAW);
  if (eboQuads_ < quads.size()) {
    eboQuads_ = std::max<size_t>(quads.size(), 1024);
    std::vector<std::uint32_t> idx;
    idx.reserve(eboQuads_ * 6);
    for (std::uint32_t q = 0; q < eboQuads_; ++q)
      for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) idx.push_back(q * 4 + k);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, idx.size() * sizeof(std::uint32_t), idx.data(), GL_STATIC_DRAW);
  }

  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  for (ShaderProgram* p : {&shader_, &untextured_}) {
    p->Use();
    p->Set("uScreenSize", screenSize_);
    p->Set("uTexture", 0);
  }
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  // Clip rectangles are in UI pixels; the back buffer may be larger (high-DPI).
  const float sx = viewport[2] / screenSize_.x, sy = viewport[3] / screenSize_.y;

  size_t start = 0;
  while (start < quads.size()) {
    size_t end = start + 1;
    while (end < quads.size() && quads[end].texture == quads[start].texture &&
           SameClip(quads[end].clip, quads[start].clip))
      ++end;
    const SpriteQuad& q = quads[start];
    if (q.texture) {
      shader_.Use();
      q.texture->Bind(0);
    } else {
      untextured_.Use();
    }
    if (q.clip) {
      glEnable(GL_SCISSOR_TEST);
      const Rect& c = *q.clip;
      int x = int(std::floor(c.x * sx)), w = int(std::ceil(c.width * sx));
      int h = int(std::ceil(c.height * sy));
      int y = viewport[3] - int(std::floor(c.y * sy)) - h;
      glScissor(x, y, w, h);
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glDrawElements(GL_TRIANGLES, GLsizei((end - start) * 6), GL_UNSIGNED_INT, (void*)(start * 6 * sizeof(std::uint32_t)));
    start = end;
  }
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

}  // namespace engine
