#pragma once
// Counts heap allocations by replacing the global operator new and delete. The
// replacements are definitions: include this header in exactly one source file of a
// benchmark executable.
#include <atomic>
#include <cstdlib>
#include <new>

namespace bench_alloc {
inline std::atomic<long> all{0};
// Per thread: the main thread's figure leaves out what the workers and the stand-in ad
// networks allocate on their own threads.
inline thread_local long thisThread = 0;

inline void* Count(std::size_t size) noexcept {
  all.fetch_add(1, std::memory_order_relaxed);
  ++thisThread;
  return std::malloc(size ? size : 1);
}
}  // namespace bench_alloc

// Allocations on every thread so far.
inline long AllocationsOnAllThreads() { return bench_alloc::all.load(std::memory_order_relaxed); }
// Allocations on the calling thread so far.
inline long AllocationsOnThisThread() { return bench_alloc::thisThread; }

void* operator new(std::size_t size) {
  if (void* p = bench_alloc::Count(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return bench_alloc::Count(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return bench_alloc::Count(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
