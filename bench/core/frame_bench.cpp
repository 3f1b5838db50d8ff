// Engine overhead of one frame: 10 000 objects, of which 1 000 carry a component with
// an Update. The Update itself does almost nothing, so the figure is what the engine
// spends walking lists, running the fixed-step loop, routines and end-of-frame work.
//
//   build/bench/core/bench_core_frame
#include <benchmark/benchmark.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace {

constexpr int OBJECTS = 10000;
constexpr int WITH_UPDATE = 1000;

// Overrides Update only: visited once a frame.
class Spinner : public engine::Component {
 public:
  float angle = 0;
  void Update() override { angle += engine().time().deltaTime(); }
};

// Overrides no per-frame hook: after its first frame the engine never visits it.
class Marker : public engine::Component {};

struct World {
  World() {
    engine::Log::SetConsoleEnabled(false);
    engine::EngineOptions o;
    o.loadProjectSettings = false;
    e = std::make_unique<engine::Engine>(o);
    for (int i = 0; i < OBJECTS; ++i) {
      engine::GameObject* go = e->CreateGameObject("o" + std::to_string(i));
      if (i % (OBJECTS / WITH_UPDATE) == 0)
        go->AddComponent<Spinner>();
      else
        go->AddComponent<Marker>();
    }
    e->Tick(1.0 / 60);  // Start, and the lists drop the components that override nothing
  }
  std::unique_ptr<engine::Engine> e;
};

void BM_FrameOverhead(benchmark::State& state) {
  World w;
  for (auto _ : state) w.e->Tick(1.0 / 60);
  state.counters["objects"] = OBJECTS;
  state.counters["updates"] = WITH_UPDATE;
}
BENCHMARK(BM_FrameOverhead)->Unit(benchmark::kMicrosecond);

// The same world at time scale 0 (pause menu): no fixed steps.
void BM_FrameOverheadPaused(benchmark::State& state) {
  World w;
  w.e->time().SetTimeScale(0);
  for (auto _ : state) w.e->Tick(1.0 / 60);
}
BENCHMARK(BM_FrameOverheadPaused)->Unit(benchmark::kMicrosecond);

// A frame that starts a routine and schedules a delayed call on each updating object.
engine::Routine OneFrame() { co_await engine::NextFrame{}; }

void BM_FrameWithRoutinesAndInvokes(benchmark::State& state) {
  World w;
  auto spinners = w.e->FindObjectsOfType<Spinner>();
  for (auto _ : state) {
    for (Spinner* s : spinners) {
      s->StartRoutine(OneFrame());
      s->Invoke("Tick", 0, [] {});
    }
    w.e->Tick(1.0 / 60);
  }
  state.counters["routines"] = static_cast<double>(spinners.size());
}
BENCHMARK(BM_FrameWithRoutinesAndInvokes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
