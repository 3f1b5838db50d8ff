#pragma once
#include <functional>

namespace engine {

// Where a stand-in network delivers its events: after a delay, away from the caller.
// The game's networks use a worker thread (ThreadedAdDispatcher); tests that script a
// network frame by frame use ManualAdDispatcher, which runs nothing on its own.
class AdEventDispatcher {
 public:
  virtual ~AdEventDispatcher() = default;
  // Runs `job` once `delaySeconds` of real time have passed. Safe from any thread.
  virtual void Post(double delaySeconds, std::function<void()> job) = 0;
};

}  // namespace engine
