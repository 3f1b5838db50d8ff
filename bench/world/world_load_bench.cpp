// Streaming a zone in, as while driving: the persistent world is loaded, then zone scenes
// are loaded asynchronously and unloaded again, one after the other, while frames run at
// 60 per second (each frame's work timed, the rest of its 16.7 ms slept away, as with
// vsync). For each load it prints the time from the request to the load handle's done
// (which waits for the zone's generated content) and the longest main-thread frame.
//
// Headless (the default) the frames hold the game's main-thread work alone. With --gl an
// offscreen renderer draws the view from the zone's spawn point every frame; drawing a
// city costs llvmpipe many milliseconds by itself, so there the figure that belongs to
// streaming is the longest frame above the median frame. The first zone of a GL run is
// loaded once before measuring: it is the game's first zone, loaded behind the loading
// bar, and it builds the shader variants the world needs.
//
//   ./bench/world/bench_world_load [--gl] [--rounds N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>
#include <vector>

#include "bench_stats.h"
#include "platform/core/engine.h"
#include "app/game_install.h"
#include "world_support/world_harness.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

using tarmac::ThreadCpuMs;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Result {
  double longestMs = 0, medianMs = 0, loadMs = 0, longestCpuMs = 0;
  int frames = 0;
};

std::vector<double>* cpuTimes = nullptr;

void PacedFrame(tarmac::WorldHarness& world, std::vector<double>* times) {
  auto t0 = Clock::now();
  const double c0 = ThreadCpuMs();
  world.Step();
  if (times) times->push_back(Ms(Clock::now() - t0));
  if (times && cpuTimes) cpuTimes->push_back(ThreadCpuMs() - c0);
  std::this_thread::sleep_until(t0 + std::chrono::microseconds(16667));
}

Result LoadZone(tarmac::WorldHarness& world, int index) {
  Result r;
  std::vector<double> frames, cpu;
  cpuTimes = &cpu;
  auto start = Clock::now();
  auto op = world.engine().scenes().LoadSceneAsync(index, LoadSceneMode::Additive);
  if (!op) return r;
  while (!op->isDone() && frames.size() < 6000) PacedFrame(world, &frames);
  r.loadMs = Ms(Clock::now() - start);
  // The frames right after the load belong to it too (the first draw of what came in).
  for (int i = 0; i < 10; ++i) PacedFrame(world, &frames);
  r.frames = int(frames.size());
  cpuTimes = nullptr;
  r.longestMs = *std::max_element(frames.begin(), frames.end());
  r.longestCpuMs = *std::max_element(cpu.begin(), cpu.end());
  if (std::getenv("BENCH_FRAMES")) {
    for (double f : frames) std::printf(" %.2f", f);
    std::printf("\n");
  }
  std::sort(frames.begin(), frames.end());
  r.medianMs = frames[frames.size() / 2];
  return r;
}

void Unload(tarmac::WorldHarness& world, int index) {
  auto op = world.engine().scenes().UnloadSceneAsync(index);
  while (op && !op->isDone()) PacedFrame(world, nullptr);
  for (int i = 0; i < 5; ++i) PacedFrame(world, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  bool gl = false;
  int rounds = 2;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--gl") == 0) gl = true;
    if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) rounds = std::atoi(argv[++i]);
  }
  std::printf("command: %sbench_world_load%s --rounds %d (frames paced at 60 per second)\n",
              gl ? "LP_NUM_THREADS=2 SDL_VIDEODRIVER=offscreen " : "", gl ? " --gl" : "", rounds);
  tarmac::WorldHarness::Options o;
  o.registerTypes = tarmac::RegisterGameComponents;
  o.window = gl;
  tarmac::WorldHarness world(o);
  if (!world.ok()) {
    std::fprintf(stderr, "no GL context\n");
    return 1;
  }
  const char* names[] = {"City_A", "City_B", "Forest"};
  const Vec3 views[] = {{2.25f, 1.4f, -130}, {1402.25f, 1.4f, 20}, {1227, 15.8f, 1071}};
  world.SetCamera(views[0], Vec3(3, 0, 0));
  if (!world.LoadScene(4)) return 1;
  if (gl) {
    if (!world.LoadScene(5)) return 1;
    Unload(world, 5);
  }
  double worstFrame = 0, worstLoad = 0, worstCpu = 0;
  for (int round = 0; round < rounds; ++round)
    for (int z = 0; z < 3; ++z) {
      world.SetCamera(views[z], Vec3(3, z == 2 ? -73 : 0, 0));
      Result r = LoadZone(world, 5 + z);
      double streaming = gl ? r.longestMs - r.medianMs : r.longestMs;
      worstFrame = std::max(worstFrame, streaming);
      worstLoad = std::max(worstLoad, r.loadMs);
      worstCpu = std::max(worstCpu, r.longestCpuMs);
      std::printf("%-7s load %7.1f ms; %3d frames, longest %6.2f ms (processor %5.2f), median %6.2f ms%s\n", names[z],
                  r.loadMs, r.frames, r.longestMs, r.longestCpuMs, r.medianMs,
                  gl ? " (longest above median: the streaming share)" : "");
      // What the zone costs every frame once it is in (physics, props, culling).
      std::vector<double> steady;
      for (int i = 0; i < 60; ++i) PacedFrame(world, &steady);
      std::sort(steady.begin(), steady.end());
      std::printf("        then %.2f ms per frame (median of 60)\n", steady[30]);
      Unload(world, 5 + z);
    }
  std::printf("worst: whole load %.1f ms (target <= 1500), longest %s frame %.2f ms (target <= 4), "
              "longest main-thread processor time in a frame %.2f ms\n",
              worstLoad, gl ? "extra" : "main-thread", worstFrame, worstCpu);
  std::printf("log: %d errors\n", world.ErrorCount());
  return 0;
}
