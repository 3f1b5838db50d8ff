#include "platform/core/freed_memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

std::size_t FreedMemory::pending_ = 0;

void FreedMemory::Note(std::size_t bytes) { pending_ += bytes; }

bool FreedMemory::ReturnToSystemIfWorthIt() {
  if (pending_ < THRESHOLD_BYTES) return false;
  pending_ = 0;
#if defined(__GLIBC__)
  // Trims every arena, not only the main heap: the world is built on worker threads.
  malloc_trim(0);
#endif
  // Bionic (Android) returns large freed blocks by itself and has no trim to ask for.
  return true;
}

}  // namespace engine
