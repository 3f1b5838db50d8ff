#include "platform/render/pass_profiler.h"

#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>

#include "platform/render/gl_context.h"

namespace engine {

namespace {

double NowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

PassProfiler::~PassProfiler() {
  if (query_ && generation_ == GlContext::LiveGeneration()) glDeleteQueries(1, &query_);
}

void PassProfiler::Begin(const std::string& label) {
  if (!enabled || GlContext::LiveGeneration() == 0) return;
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
  glFinish();
  // ES 3.0 has only the any-samples query; desktop GL counts them.
  counting_ = epoxy_is_desktop_gl();
  if (counting_) glBeginQuery(GL_SAMPLES_PASSED, query_);
  start_ = NowMs();
}

void PassProfiler::End() {
  if (open_ < 0) return;
  if (counting_) glEndQuery(GL_SAMPLES_PASSED);
  glFinish();
  Entry& e = entries_[open_];
  e.milliseconds += NowMs() - start_;
  if (counting_) {
    GLuint64 samples = 0;
    glGetQueryObjectui64v(query_, GL_QUERY_RESULT, &samples);
    e.samplesPassed += static_cast<long long>(samples);
  }
  ++e.draws;
  open_ = -1;
}

void PassProfiler::Reset() {
  entries_.clear();
  open_ = -1;
  frames_ = 0;
}

std::string PassProfiler::Report() const {
  std::string out;
  const double frames = frames_ > 0 ? frames_ : 1;
  double total = 0;
  for (const Entry& e : entries_) total += e.milliseconds;
  char line[256];
  for (const Entry& e : entries_) {
    std::snprintf(line, sizeof(line), "  %-34s %6.2f ms %5.1f%%  %7.0fk pixels  %5.1f draws\n", e.label.c_str(),
                  e.milliseconds / frames, total > 0 ? 100 * e.milliseconds / total : 0, e.samplesPassed / frames / 1000,
                  e.draws / frames);
    out += line;
  }
  std::snprintf(line, sizeof(line), "  %-34s %6.2f ms per frame over %d frames\n", "all measured", total / frames,
                frames_);
  return out + line;
}

}  // namespace engine
