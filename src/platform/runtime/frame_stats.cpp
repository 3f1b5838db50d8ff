/*
 * Collects frame intervals and work times in seconds and turns them into percentiles, printed in
 * milliseconds by Describe. Samples are kept for the whole run and sorted as copies when asked
 * for.
 */
#include "platform/runtime/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

void FrameStats::CountFrame(bool drew) {
  ++frames_;
  if (drew) ++drawn_;
}

double FrameStats::Percentile(std::vector<double> samples, double p) {
  if (samples.empty()) return 0;
  std::sort(samples.begin(), samples.end());
  // For 10 samples and p = 0.95 the rank is 9.5 rounded up to 10, index 9, the largest. p = 0
  // gives rank 0, which is taken as the smallest.
  const double rank = std::ceil(std::clamp(p, 0.0, 1.0) * static_cast<double>(samples.size()));
  const size_t index = rank < 1 ? 0 : static_cast<size_t>(rank) - 1;
  return samples[std::min(index, samples.size() - 1)];
}

FrameStats::Spread FrameStats::SpreadOf(const std::vector<double>& samples) {
  return {Percentile(samples, 0.50), Percentile(samples, 0.95), Percentile(samples, 0.99), samples.size()};
}

std::string FrameStats::Describe() const {
  const Spread f = Intervals(), w = Work();
  char text[200];
  std::snprintf(text, sizeof text,
                "frame p50/p95/p99 %.1f/%.1f/%.1f ms (%zu paced), work %.1f/%.1f/%.1f ms, %ld of %ld frames drawn",
                f.p50 * 1e3, f.p95 * 1e3, f.p99 * 1e3, f.count, w.p50 * 1e3, w.p95 * 1e3, w.p99 * 1e3, drawn_,
                frames_);
  return text;
}

}  // namespace engine
