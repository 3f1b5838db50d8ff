#include "platform/core/freed_memory.h"

#include "platform/core/worker_pool.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

std::size_t FreedMemory::pending_ = 0;
std::atomic<bool> FreedMemory::returning_{false};

void FreedMemory::Note(std::size_t bytes) { pending_ += bytes; }

void FreedMemory::Trim() {
#if defined(__GLIBC__)
  // Trims every arena, not only the main heap: the world is built on worker threads.
  malloc_trim(0);
#endif
  // Bionic (Android) returns large freed blocks by itself and has no trim to ask for.
}

bool FreedMemory::ReturnToSystemIfWorthIt() {
  if (pending_ < THRESHOLD_BYTES) return false;
  pending_ = 0;
  Trim();
  return true;
}

bool FreedMemory::ReturnToSystemOn(WorkerPool& workers) {
  // What is freed during a walk waits for the next one.
  if (pending_ < THRESHOLD_BYTES || returning_.exchange(true)) return false;
  pending_ = 0;
  workers.Submit([] {
    Trim();
    returning_ = false;
  });
  return true;
}

}  // namespace engine
