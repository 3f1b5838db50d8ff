#pragma once
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Worker threads and SDK callbacks hand results to the main thread through this queue;
// the engine runs what was posted at the start of the next frame.
class MainThreadQueue {
 public:
  void Post(std::function<void()> fn) {
    std::function<void()> wake;
    {
      std::lock_guard lock(mutex_);
      pending_.push_back(std::move(fn));
      wake = wake_;
    }
    if (wake) wake();
  }
  // Called on the posting thread after each Post: a main loop asleep on a still screen
  // wakes to run what came in.
  void SetWakeHook(std::function<void()> wake) {
    std::lock_guard lock(mutex_);
    wake_ = std::move(wake);
  }
  void Drain() {
    std::vector<std::function<void()>> run;
    {
      std::lock_guard lock(mutex_);
      run.swap(pending_);
    }
    for (auto& f : run) f();
  }
  bool Empty() const {
    std::lock_guard lock(mutex_);
    return pending_.empty();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
  std::function<void()> wake_;
};

}  // namespace engine
