#include "platform/ads/threaded_ad_dispatcher.h"

namespace engine {

ThreadedAdDispatcher::ThreadedAdDispatcher() : thread_([this] { Run(); }) {}

ThreadedAdDispatcher::~ThreadedAdDispatcher() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  cv_.notify_all();
  thread_.join();
}

void ThreadedAdDispatcher::Post(double delaySeconds, std::function<void()> job) {
  if (delaySeconds < 0) delaySeconds = 0;
  auto due = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(delaySeconds));
  {
    std::lock_guard lock(mutex_);
    jobs_.push(Job{due, nextOrder_++, std::move(job)});
  }
  cv_.notify_all();
}

void ThreadedAdDispatcher::Run() {
  std::unique_lock lock(mutex_);
  while (!stop_) {
    if (jobs_.empty()) {
      cv_.wait(lock);
      continue;
    }
    // A copy: while the wait has let go of the lock, a post may move the queue's storage.
    const Clock::time_point due = jobs_.top().due;
    if (Clock::now() < due) {
      cv_.wait_until(lock, due);
      continue;
    }
    std::function<void()> run = std::move(const_cast<Job&>(jobs_.top()).run);
    jobs_.pop();
    // The job may post more jobs: run it without the lock.
    lock.unlock();
    run();
    lock.lock();
  }
}

}  // namespace engine
