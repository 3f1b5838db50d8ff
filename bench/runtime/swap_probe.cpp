// Preloaded into the game by bench_idle_window: notes the monotonic time at which each of
// the first frames came back from SDL's buffer swap, so that the benchmark measures the
// first presented frame of any build the same way, from outside.
//
//   TARMAC_SWAP_PROBE_OUT=/tmp/swaps.txt LD_PRELOAD=build/bench/runtime/tarmac_swap_probe.so build/tarmac
#include <dlfcn.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int FRAMES_NOTED = 3;
int g_swaps = 0;

double MonotonicSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void Note(double at) {
  const char* path = std::getenv("TARMAC_SWAP_PROBE_OUT");
  if (!path) return;
  if (std::FILE* f = std::fopen(path, "a")) {
    std::fprintf(f, "%.6f\n", at);
    std::fclose(f);
  }
}

}  // namespace

extern "C" void SDL_GL_SwapWindow(void* window) {
  using Swap = void (*)(void*);
  static Swap real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
  if (real) real(window);
  if (g_swaps < FRAMES_NOTED) {
    ++g_swaps;
    Note(MonotonicSeconds());
  }
}
