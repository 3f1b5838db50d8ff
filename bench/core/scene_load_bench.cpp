// Asynchronous load of a 5 000-object scene file: the longest main-thread frame while
// it loads (target 4 ms), the frame after it (every Start), and the total time.
// Frames run back to back. "working" frames create or wake objects; the others only
// wait for the worker's parse, and their longest ("idle ms") shows how noisy the machine is.
//
//   build/bench/core/bench_core_scene_load [runs]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/component_registration.h"
#include "platform/core/log.h"

namespace {

constexpr int ROOTS = 1250;
constexpr int CHILDREN = 3;  // 1 250 roots x (1 + 3) = 5 000 objects

// A typical scene component: a few fields, a reference, work in Awake and Start.
class Prop : public engine::Component {
 public:
  float mass = 1;
  std::string label;
  engine::Vec3 offset{0, 0, 0};
  engine::Ref<engine::GameObject> neighbour;
  float awakeValue = 0;
  void Awake() override { awakeValue = mass * 2; }
  void Start() override { awakeValue += offset.x; }
};

std::string SceneText() {
  std::string s = "{\"objects\": [\n";
  for (int r = 0; r < ROOTS; ++r) {
    if (r) s += ",\n";
    std::string id = "r" + std::to_string(r);
    std::string prev = "r" + std::to_string(r ? r - 1 : 0);
    s += "{\"id\": \"" + id + "\", \"name\": \"Block" + std::to_string(r) + "\", \"tag\": \"Untagged\", \"layer\": 0, " +
         "\"transform\": {\"position\": [" + std::to_string(r % 50 * 10) + ", 0, " + std::to_string(r / 50 * 10) +
         "], \"rotation\": [0, " + std::to_string(r % 4 * 90) + ", 0]}, " +
         "\"components\": [{\"type\": \"Prop\", \"mass\": 12.5, \"label\": \"block\", \"offset\": [1, 2, 3], " +
         "\"neighbour\": \"@" + prev + "\"}], \"children\": [";
    for (int c = 0; c < CHILDREN; ++c) {
      if (c) s += ", ";
      s += "{\"name\": \"Part" + std::to_string(c) + "\", \"transform\": {\"position\": [" + std::to_string(c) +
           ", 1, 0], \"scale\": [1, 2, 1]}, \"components\": [{\"type\": \"Prop\", \"mass\": 3, \"label\": \"part\"}]}";
    }
    s += "]}";
  }
  return s + "\n]}\n";
}

// The same 5 000 objects as 50 uses of one 100-object template (a city block).
std::string TemplateText() {
  std::string s = "{\"objects\": [{\"name\": \"Block\", \"children\": [";
  for (int c = 0; c < 99; ++c) {
    if (c) s += ", ";
    s += "{\"name\": \"Part" + std::to_string(c) + "\", \"transform\": {\"position\": [" + std::to_string(c) +
         ", 0, 0]}, \"components\": [{\"type\": \"Prop\", \"mass\": 3, \"label\": \"part\"}]}";
  }
  return s + "]}]}\n";
}

std::string TemplatedSceneText() {
  std::string s = "{\"objects\": [\n";
  for (int i = 0; i < 50; ++i) {
    if (i) s += ",\n";
    s += "{\"template\": \"template:templates/block.json\", \"name\": \"Block" + std::to_string(i) +
         "\", \"transform\": {\"position\": [" + std::to_string(i * 100) + ", 0, 0]}}";
  }
  return s + "\n]}\n";
}

double Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// CPU time of the calling thread: on a busy machine it leaves out the time the main
// thread spent waiting for a core.
double ThreadCpuNow() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec + ts.tv_nsec * 1e-9;
}

struct Run {
  double longestMs = 0;  // frames that created or woke objects, the last one included
  double idleMs = 0;     // longest frame while the worker parsed (the machine's own noise)
  double longestCpuMs = 0;  // the same working frames in main-thread CPU time
  int longestFrame = 0;
  double lastMs = 0;     // the frame that wakes the scene (Awake, OnEnable, the report)
  double afterMs = 0;
  double totalMs = 0;
  double readMs = 0;     // until the worker's parse reached the main thread
  int frames = 0;
  int workFrames = 0;    // frames that created or woke objects
  std::size_t objects = 0;
};

Run LoadOnce(const std::string& dir, const std::string& scene) {
  engine::EngineOptions o;
  o.assetDir = dir;
  o.loadProjectSettings = false;
  engine::Engine e(o);
  e.registry().Register<Prop>("Prop").Field("mass", &Prop::mass).Field("label", &Prop::label)
      .Field("offset", &Prop::offset).Field("neighbour", &Prop::neighbour);
  e.scenes().SetBuildList({scene});
  e.Tick(1.0 / 60);

  Run run;
  double start = Now();
  auto op = e.scenes().LoadSceneAsync(0, engine::LoadSceneMode::Additive);
  while (!op->isDone()) {
    double f0 = Now(), c0 = ThreadCpuNow();
    e.Tick(1.0 / 60);
    double ms = (Now() - f0) * 1000;
    double cpuMs = (ThreadCpuNow() - c0) * 1000;
    ++run.frames;
    run.lastMs = ms;
    if (op->progress() == 0 && !op->isDone()) {
      run.idleMs = std::max(run.idleMs, ms);
      continue;
    }
    if (run.workFrames++ == 0) run.readMs = (f0 - start) * 1000;
    run.longestCpuMs = std::max(run.longestCpuMs, cpuMs);
    if (ms > run.longestMs) {
      run.longestMs = ms;
      run.longestFrame = run.frames;
    }
  }
  run.totalMs = (Now() - start) * 1000;
  double f0 = Now();
  e.Tick(1.0 / 60);  // every Start of the new scene
  run.afterMs = (Now() - f0) * 1000;
  run.objects = e.world().objectCount();
  return run;
}

void Report(const char* what, const std::string& dir, const std::string& scene, int runs) {
  std::vector<Run> all;
  for (int i = 0; i < runs; ++i) all.push_back(LoadOnce(dir, scene));
  std::printf("\nasync load of %s, %d runs\n", what, runs);
  std::printf("%4s %8s %8s %12s %10s %10s %10s %10s %10s %10s\n", "run", "frames", "working", "longest ms", "(frame)",
              "cpu ms", "wake ms", "after ms", "total ms", "idle ms");
  double worst = 0, worstAfter = 0, worstCpu = 0;
  std::vector<double> totals;
  for (std::size_t i = 0; i < all.size(); ++i) {
    const Run& r = all[i];
    std::printf("%4zu %8d %8d %12.3f %10d %10.3f %10.3f %10.3f %10.1f %10.3f\n", i + 1, r.frames, r.workFrames,
                r.longestMs, r.longestFrame, r.longestCpuMs, r.lastMs, r.afterMs, r.totalMs, r.idleMs);
    worst = std::max(worst, r.longestMs);
    worstAfter = std::max(worstAfter, r.afterMs);
    worstCpu = std::max(worstCpu, r.longestCpuMs);
    totals.push_back(r.totalMs);
  }
  std::sort(totals.begin(), totals.end());
  const Run& last = all.back();
  std::printf("longest main-thread frame creating or waking objects: %.3f ms wall, %.3f ms CPU (target <= 4 ms)\n",
              worst, worstCpu);
  std::printf("frame after the load (Start of every component): %.3f ms\n", worstAfter);
  std::printf("total time, median: %.1f ms with frames back to back (read and parse on the worker: %.1f ms)\n",
              totals[totals.size() / 2], last.readMs);
  std::printf("at 60 fps: the parse, then %d frames that create and wake objects (%.0f ms)\n", last.workFrames,
              last.workFrames * 1000.0 / 60);
  std::printf("objects alive after the load: %zu\n", last.objects);
}

}  // namespace

int main(int argc, char** argv) {
  int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  engine::Log::SetConsoleEnabled(false);
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("tarmac-bench-load-" + std::to_string(::getpid()));
  fs::create_directories(dir / "scenes");
  std::ofstream(dir / "scenes/big.json") << SceneText();

  fs::create_directories(dir / "templates");
  std::ofstream(dir / "templates/block.json") << TemplateText();
  std::ofstream(dir / "scenes/blocks.json") << TemplatedSceneText();

  Report("a 5000-object scene file", dir.string(), "scenes/big.json", runs);
  Report("5000 objects as 50 uses of a 100-object template", dir.string(), "scenes/blocks.json", runs);
  fs::remove_all(dir);
  return 0;
}
