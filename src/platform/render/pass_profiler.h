#pragma once
#include <string>
#include <vector>

namespace engine {

// Where the GPU time of a frame goes, for finding the cost of a view on a software
// rasteriser (which has no GPU timers worth the name). While on, every measured piece
// of work is fenced with glFinish before and after, and the pixels that passed the depth
// test are counted with an occlusion query. The fences break the rasteriser's overlap
// of frames, so a profiled frame is slower than a real one: compare the pieces with each
// other, not with the frame rate of an unprofiled run.
class PassProfiler {
 public:
  struct Entry {
    std::string label;
    double milliseconds = 0;
    long long samplesPassed = 0;  // fragments that passed the depth test
    int draws = 0;
  };

  PassProfiler() = default;
  ~PassProfiler();
  PassProfiler(const PassProfiler&) = delete;
  PassProfiler& operator=(const PassProfiler&) = delete;

  bool enabled = false;

  // Fences, starts the clock and the pixel count for `label`. No-op while off.
  void Begin(const std::string& label);
  void End();

  // Totals since the last Reset, in the order the labels first appeared.
  const std::vector<Entry>& Entries() const { return entries_; }
  int Frames() const { return frames_; }
  void CountFrame() { if (enabled) ++frames_; }
  void Reset();
  // One line per label: milliseconds and thousands of pixels per frame.
  std::string Report() const;

 private:
  std::vector<Entry> entries_;
  int open_ = -1;
  double start_ = 0;
  unsigned query_ = 0;
  unsigned generation_ = 0;
  int frames_ = 0;
  bool counting_ = false;
};

}  // namespace engine
