#pragma once
#include <functional>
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
    long long samplesCovered = 0; // fragments rasterised, hidden or not (see CountCoverage)
    int draws = 0;
    long long triangles = 0;
    // Draws of which no pixel passed the depth test: what occlusion culling could save.
    int hiddenDraws = 0;
    long long hiddenTriangles = 0;
  };

  PassProfiler() = default;
  ~PassProfiler();
  PassProfiler(const PassProfiler&) = delete;
  PassProfiler& operator=(const PassProfiler&) = delete;

  bool enabled = false;

  // Fences, starts the clock and the pixel count for `label`. No-op while off.
  void Begin(const std::string& label, long long triangles = 0);
  void End();
  // Draws the piece just measured again with no depth test and no writes, counting every
  // pixel it covers: the cost of a software rasteriser follows coverage, not what is seen.
  void CountCoverage(const std::function<void()>& draw);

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
  int last_ = -1;
  double start_ = 0;
  unsigned query_ = 0;
  unsigned generation_ = 0;
  int frames_ = 0;
  long long openTriangles_ = 0;
  bool counting_ = false;
};

}  // namespace engine
