#pragma once
#include <atomic>
#include <cstddef>

namespace engine {

class WorkerPool;

// The C library's allocator keeps what the game frees for its own reuse: the CPU copy of
// a mesh dropped once it is in GL, a worker thread's scratch, the shader compiler let go.
// Scattered through the heap and the worker threads' arenas, those pages stay counted
// against the game long after anything uses them. Large releases are noted here, and the
// free pages go back to the system at the next frame end that finds enough of them.
// Main thread only.
class FreedMemory {
 public:
  // What is worth the walk over the heap (0.2 to 1.5 ms with a zone loaded).
  static constexpr std::size_t THRESHOLD_BYTES = std::size_t(1) << 20;

  static void Note(std::size_t bytes);
  // A release of unknown size, large by nature (a driver's compiler).
  static void NoteRelease() { Note(THRESHOLD_BYTES); }
  // Hands the free pages back once the noted bytes reach the threshold; true when it did.
  static bool ReturnToSystemIfWorthIt();
  // The same walk on a worker thread, so that a frame does not wait for it: while a zone
  // streams in, each uploaded batch frees its CPU copy and the walk came every frame or
  // two, 0.5 to 5 ms each. At most one walk at a time; true when one was handed over.
  static bool ReturnToSystemOn(WorkerPool& workers);
  static bool Returning() { return returning_; }
  static std::size_t PendingBytes() { return pending_; }

 private:
  static void Trim();
  static std::size_t pending_;
  static std::atomic<bool> returning_;
};

}  // namespace engine
