#include "platform/core/freed_memory.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <vector>

#include "platform/core/worker_pool.h"

namespace engine {
namespace {

double ResidentMiB() {
  long pages = 0, resident = 0;
  std::ifstream("/proc/self/statm") >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Blocks small enough to come from the heap, each followed by one that stays: freed, they
// leave holes the heap cannot give back by shrinking from its end. Both ways of handing
// them back: on the calling thread, and on a worker (as every frame end does).
TEST(FreedMemory, FreePagesInsideTheHeapGoBackOnceEnoughIsNoted) {
#if !defined(__GLIBC__)
  GTEST_SKIP() << "only the GNU allocator keeps freed heap pages until asked";
#endif
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's allocator holds freed blocks in quarantine, not the heap";
#endif
  WorkerPool workers(1);
  for (const bool onWorker : {false, true}) {
    SCOPED_TRACE(onWorker ? "on a worker" : "on the calling thread");
    auto giveBack = [&] {
      if (!onWorker) return FreedMemory::ReturnToSystemIfWorthIt();
      const bool handed = FreedMemory::ReturnToSystemOn(workers);
      workers.WaitIdle();
      EXPECT_FALSE(FreedMemory::Returning());
      return handed;
    };
    constexpr size_t BLOCK = 64 * 1024, COUNT = 1024;  // 64 MiB
    std::vector<std::unique_ptr<char[]>> freed, kept;
    for (size_t i = 0; i < COUNT; ++i) {
      freed.emplace_back(new char[BLOCK]);
      std::fill_n(freed.back().get(), BLOCK, char(i));
      kept.emplace_back(new char[64]);
    }
    freed.clear();
    const double before = ResidentMiB();

    FreedMemory::Note(FreedMemory::THRESHOLD_BYTES / 2);
    EXPECT_FALSE(giveBack()) << "half the threshold is not worth the walk";
    FreedMemory::Note(FreedMemory::THRESHOLD_BYTES / 2);
    EXPECT_TRUE(giveBack());
    EXPECT_EQ(FreedMemory::PendingBytes(), 0u);
    EXPECT_LT(ResidentMiB(), before - 32) << "the 64 MiB of holes went back to the system";
  }
}

}  // namespace
}  // namespace engine
