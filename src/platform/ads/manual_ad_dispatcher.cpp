/*
 * Runs posted jobs by due time on a clock moved by hand: Advance and RunAll set the clock, and
 * RunDue does the running.
 */
#include "platform/ads/manual_ad_dispatcher.h"

#include <algorithm>

namespace engine {

void ManualAdDispatcher::Post(double delaySeconds, std::function<void()> job) {
  jobs_.push_back(Job{now_ + std::max(0.0, delaySeconds), nextOrder_++, std::move(job)});
}

int ManualAdDispatcher::RunDue() {
  int ran = 0;
  for (;;) {
    auto next = std::min_element(jobs_.begin(), jobs_.end(), [](const Job& a, const Job& b) {
      // Jobs due at the same time run in the order they were posted.
      return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    if (next == jobs_.end() || next->due > now_ + 1e-9) return ran;
    // Taken out and erased before it runs, because a job may post another and so invalidate the
    // iterator.
    std::function<void()> run = std::move(next->run);
    jobs_.erase(next);
    run();
    ++ran;
  }
}

int ManualAdDispatcher::Advance(double seconds) {
  now_ += std::max(0.0, seconds);
  return RunDue();
}

int ManualAdDispatcher::RunAll() {
  int ran = 0;
  while (!jobs_.empty()) {
    double latest = 0;
    for (const Job& j : jobs_) latest = std::max(latest, j.due);
    now_ = std::max(now_, latest);
    ran += RunDue();
  }
  return ran;
}

}  // namespace engine
