#pragma once
#include <string>
#include <vector>

namespace engine {

// Frame times of a real-time run, for the summary line: the interval from one frame to
// the next while frames follow each other (the pace a player sees; the sleeps of a still
// screen are not frames of it), and the work of each drawn frame (tick and present,
// without the pacing wait), each as the median, 95th and 99th percentile.
class FrameStats {
 public:
  struct Spread {
    double p50 = 0, p95 = 0, p99 = 0;  // seconds
    size_t count = 0;
  };

  void AddInterval(double seconds) { intervals_.push_back(seconds); }
  void AddWork(double seconds) { work_.push_back(seconds); }
  void CountFrame(bool drew);

  Spread Intervals() const { return SpreadOf(intervals_); }
  Spread Work() const { return SpreadOf(work_); }
  long frames() const { return frames_; }
  long drawn() const { return drawn_; }
  // "frame p50/p95/p99 16.7/17.0/18.2 ms (590 paced), work 4.1/6.0/9.3 ms, 600 of 640 frames drawn"
  std::string Describe() const;

  // Nearest rank: the smallest sample with at least share `p` (0..1) of them at or below it.
  static double Percentile(std::vector<double> samples, double p);
  static Spread SpreadOf(const std::vector<double>& samples);

 private:
  std::vector<double> intervals_;
  std::vector<double> work_;
  long frames_ = 0;
  long drawn_ = 0;
};

}  // namespace engine
