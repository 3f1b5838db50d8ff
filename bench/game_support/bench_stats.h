#pragma once
#include <algorithm>
#include <vector>

namespace tarmac {

// The value below which a share `p` (0..1) of the samples lie; 0 for no samples.
inline double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[static_cast<size_t>(p * (v.size() - 1))];
}

}  // namespace tarmac
