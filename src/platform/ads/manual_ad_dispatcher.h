#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/ads/ad_event_dispatcher.h"

namespace engine {

// A dispatcher without a thread for scripted tests: jobs wait on a clock of their own
// that only `Advance` moves, and run on the caller's thread in due order.
class ManualAdDispatcher : public AdEventDispatcher {
 public:
  void Post(double delaySeconds, std::function<void()> job) override;
  // Moves the clock on and runs every job that became due (and those they post that
  // are due too). Returns how many ran.
  int Advance(double seconds);
  // Runs everything pending, whatever its delay.
  int RunAll();
  int pending() const { return static_cast<int>(jobs_.size()); }

 private:
  struct Job {
    double due;
    std::uint64_t order;
    std::function<void()> run;
  };
  int RunDue();

  std::vector<Job> jobs_;
  double now_ = 0;
  std::uint64_t nextOrder_ = 0;
};

}  // namespace engine
