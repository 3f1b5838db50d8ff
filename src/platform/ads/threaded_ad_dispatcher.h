#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <queue>
#include <thread>
#include <vector>

#include "platform/ads/ad_event_dispatcher.h"

namespace engine {

// One thread that runs posted jobs at their due time, as an ad SDK's own thread calls
// back. Destroying it stops the thread and drops jobs not yet due, so no callback runs
// after its owner is gone.
class ThreadedAdDispatcher : public AdEventDispatcher {
 public:
  ThreadedAdDispatcher();
  ~ThreadedAdDispatcher() override;
  ThreadedAdDispatcher(const ThreadedAdDispatcher&) = delete;
  ThreadedAdDispatcher& operator=(const ThreadedAdDispatcher&) = delete;

  void Post(double delaySeconds, std::function<void()> job) override;
  // The dispatcher's thread (tests check that events never arrive on the main thread).
  std::thread::id threadId() const { return thread_.get_id(); }

 private:
  using Clock = std::chrono::steady_clock;
  struct Job {
    Clock::time_point due;
    std::uint64_t order;
    std::function<void()> run;
    bool operator>(const Job& o) const { return due != o.due ? due > o.due : order > o.order; }
  };
  void Run();

  std::mutex mutex_;
  std::condition_variable cv_;
  std::priority_queue<Job, std::vector<Job>, std::greater<Job>> jobs_;
  std::uint64_t nextOrder_ = 0;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace engine
