/*
 * Adds up time, passed pixels and triangles per label, one measured piece at a time. Begin and End
 * bracket a piece, CountCoverage may follow to redraw it, and CountFrame supplies the divisor
 * Report uses for its averages. One query object serves all counts, because each result is read
 * before the query is used again.
 */
#include "platform/render/pass_profiler.h"

#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>

#include "platform/render/gl_context.h"

namespace engine {

namespace {

double NowMs() {
  // A steady clock does not jump when the system time is changed.
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

PassProfiler::~PassProfiler() {
  if (query_ && generation_ == GlContext::LiveGeneration()) glDeleteQueries(1, &query_);
}

void PassProfiler::Begin(const std::string& label, long long triangles) {
  if (!enabled || GlContext::LiveGeneration() == 0) return;
  // Only one query of a kind can be active at once, so a piece left open is closed first.
  if (open_ >= 0) End();
  if (!query_ || generation_ != GlContext::LiveGeneration()) {
    glGenQueries(1, &query_);
    generation_ = GlContext::LiveGeneration();
  }
  open_ = -1;
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].label == label) open_ = static_cast<int>(i);
  if (open_ < 0) {
    entries_.push_back({label});
    open_ = static_cast<int>(entries_.size()) - 1;
  }
  entries_[open_].triangles += triangles;
  openTriangles_ = triangles;
  // Finishes earlier work, so that its cost is not charged to this label.
  glFinish();
  // ES 3.0 has only the any-samples query; desktop GL counts them.
  counting_ = epoxy_is_desktop_gl();
  if (counting_) glBeginQuery(GL_SAMPLES_PASSED, query_);
  start_ = NowMs();
}

void PassProfiler::End() {
  if (open_ < 0) return;
  if (counting_) glEndQuery(GL_SAMPLES_PASSED);
  // GL calls may return before the work is done. Waiting here brings the drawing itself into the
  // time read below.
  glFinish();
  Entry& e = entries_[open_];
  e.milliseconds += NowMs() - start_;
  if (counting_) {
    GLuint64 samples = 0;
    glGetQueryObjectui64v(query_, GL_QUERY_RESULT, &samples);
    e.samplesPassed += static_cast<long long>(samples);
    if (samples == 0) {
      ++e.hiddenDraws;
      e.hiddenTriangles += openTriangles_;
    }
  }
  ++e.draws;
  // Remembered for CountCoverage, which clears it again so that one measured piece is not covered
  // twice.
  last_ = open_;
  open_ = -1;
}

void PassProfiler::CountCoverage(const std::function<void()>& draw) {
  if (!enabled || !counting_ || last_ < 0) return;
  GLint func = GL_LESS;
  GLboolean depthMask = GL_TRUE, colorMask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
  glGetIntegerv(GL_DEPTH_FUNC, &func);
  glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
  glGetBooleanv(GL_COLOR_WRITEMASK, colorMask);
  // With GL_ALWAYS, fragments behind nearer surfaces count too. The masks keep this extra draw
  // from changing the picture or the depth later pieces are tested against, and the saved state is
  // put back afterwards.
  glDepthFunc(GL_ALWAYS);
  glDepthMask(GL_FALSE);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glBeginQuery(GL_SAMPLES_PASSED, query_);
  draw();
  glEndQuery(GL_SAMPLES_PASSED);
  GLuint64 samples = 0;
  glGetQueryObjectui64v(query_, GL_QUERY_RESULT, &samples);
  entries_[last_].samplesCovered += static_cast<long long>(samples);
  glDepthFunc(static_cast<GLenum>(func));
  glDepthMask(depthMask);
  glColorMask(colorMask[0], colorMask[1], colorMask[2], colorMask[3]);
  last_ = -1;
}

void PassProfiler::Reset() {
  entries_.clear();
  open_ = last_ = -1;
  frames_ = 0;
}

std::string PassProfiler::Report() const {
  std::string out;
  // With no frame counted the totals are divided by 1 and so printed as they are. With 12 ms over
  // 4 frames a line shows 3.00 ms.
  const double frames = frames_ > 0 ? frames_ : 1;
  double total = 0;
  for (const Entry& e : entries_) total += e.milliseconds;
  char line[256];
  for (const Entry& e : entries_) {
    std::snprintf(line, sizeof(line), "  %-30s %6.2f ms %5.1f%%  %5.0fk pixels drawn of %5.0fk covered  %5.1f draws  %6.0f triangles"
                  "  (hidden: %4.1f draws, %5.0f triangles)\n",
                  e.label.c_str(), e.milliseconds / frames, total > 0 ? 100 * e.milliseconds / total : 0,
                  e.samplesPassed / frames / 1000, e.samplesCovered / frames / 1000, e.draws / frames, e.triangles / frames,
                  e.hiddenDraws / frames, e.hiddenTriangles / frames);
    out += line;
  }
  std::snprintf(line, sizeof(line), "  %-34s %6.2f ms per frame over %d frames\n", "all measured", total / frames,
                frames_);
  return out + line;
}

}  // namespace engine
