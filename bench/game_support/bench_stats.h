#pragma once
#include <algorithm>
#include <ctime>
#include <vector>

namespace tarmac {

// The value below which a share `p` (0..1) of the samples lie; 0 for no samples.
inline double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[static_cast<size_t>(p * (v.size() - 1))];
}

// Processor time of the calling thread in ms: a frame's own work, without the time a busy
// machine keeps the thread waiting.
inline double ThreadCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

}  // namespace tarmac
