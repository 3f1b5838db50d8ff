// Game frame CPU and allocations for the crashable props and the course's guides. Runs
// the real scene list headless (no window, no renderer) at 60 frames per second:
//
//   build/bench/props/bench_props [frames]
//
// 1. Props flying: traffic mode with its 40 cars; the 30 props nearest the car readied,
//    hit and thrown up again every 1.5 s from spots around the car, so that 30 crashed
//    props are in the air or tumbling at every frame.
// 2. Props at rest: free mode in City_A (no traffic car to ready them), the car pedalled
//    up and down the start street with the zone's props in place, then the same with
//    every prop object removed; the difference is what the props at rest cost.
//    Allocations per frame are counted for both runs.
// 3. The checkpoint course: the arrow's and the lap clock's per-frame work called on their
//    own, with the allocations they make.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "allocation_counter.h"
#include "bench_stats.h"
#include "headless_game.h"
#include "platform/core/engine.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"
#include "platform/traffic/traffic_manager.h"
#include "vehicle/arrow.h"
#include "vehicle/checkpoints.h"
#include "vehicle/crashable.h"
#include "vehicle/gui_drive.h"
#include "vehicle/lap_timer.h"
#include "vehicle/manager_car_loader.h"
#include "world/world_generator.h"

namespace {

using namespace tarmac;
using Clock = std::chrono::steady_clock;

struct Run {
  std::vector<double> ms;
  double allocationsPerFrame = 0;
};

Run Drive(HeadlessGame& game, int frames) {
  Run run;
  run.ms.reserve(frames);
  const long before = AllocationsOnAllThreads();
  for (int i = 0; i < frames; ++i) {
    game.PedalUpAndDown(i);
    run.ms.push_back(game.TimedStep());
  }
  run.allocationsPerFrame = double(AllocationsOnAllThreads() - before) / frames;
  return run;
}

void Print(const char* what, const Run& r) {
  std::printf("  %-28s median %.3f ms   p90 %.3f ms   p99 %.3f ms   allocations/frame %.2f\n", what,
              Percentile(r.ms, 0.5), Percentile(r.ms, 0.9), Percentile(r.ms, 0.99), r.allocationsPerFrame);
}

// The props within `radius` of the car, nearest first.
std::vector<Crashable*> PropsNear(engine::Engine& e, engine::Vec3 at, float radius) {
  std::vector<Crashable*> near;
  for (Crashable* p : e.FindObjectsOfType<Crashable>())
    if (glm::length(p->transform().position() - at) < radius) near.push_back(p);
  std::sort(near.begin(), near.end(), [&](Crashable* a, Crashable* b) {
    return glm::length(a->transform().position() - at) < glm::length(b->transform().position() - at);
  });
  return near;
}

int PropsAtRest(HeadlessGame& game, int frames) {
  engine::Engine& e = game.engine();
  Crashable::ClearQueue();
  std::vector<Crashable*> props = e.FindObjectsOfType<Crashable>();
  std::printf("bench_props: props at rest, %d frames per run, free mode on City_A's start street\n", frames);
  std::printf("  props loaded: %zu (City_A and the park)\n", props.size());
  game.Step(60);
  const Run with = Drive(game, frames);
  std::vector<engine::GameObject*> objects;
  for (Crashable* p : props) objects.push_back(p->gameObject()), e.Destroy(p);
  game.Step(2);
  const Run plain = Drive(game, frames);
  for (engine::GameObject* go : objects) e.Destroy(go);
  game.Step(2);
  const Run without = Drive(game, frames);
  Print("props at rest", with);
  Print("props without Crashable", plain);
  Print("props removed", without);
  const double cost = Percentile(with.ms, 0.5) - Percentile(without.ms, 0.5);
  std::printf("  props at rest cost           %.4f ms per frame for %zu, %.4f ms for 300 (target <= 0.02 ms for 300)\n",
              cost, props.size(), cost * 300.0 / double(std::max<std::size_t>(1, props.size())));
  std::printf("  of which the Crashable part  %.4f ms per frame for %zu (with minus without the component)\n",
              Percentile(with.ms, 0.5) - Percentile(plain.ms, 0.5), props.size());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(200, std::atoi(argv[1])) : 3600;
  {
    HeadlessGame game("props");
    if (!game.ok() || !game.StartMode(Manager_ScenarioLoader::GameMode::Traffic)) return 1;
    engine::Engine& e = game.engine();
    game.Until([&] { return !WorldGenerator::IsGenerating(e); }, 3000);
    game.Step(120);
    engine::GameObject* car = Manager_CarLoader::instance()->playerCar();
    if (!car) return 1;

    // Props flying: the 30 nearest the car, each thrown up again every 90 frames from a
    // spot on a ring 8 to 20 m around the car (within the 40 m of the distance watch).
    Crashable::ClearQueue();
    std::vector<Crashable*> near = PropsNear(e, car->transform().position(), 1e5f);
    if (near.size() > 30) near.resize(30);
    Run flying;
    flying.ms.reserve(frames);
    long allocationsFlying = 0;
    int throws = 0;
    for (int i = 0; i < frames; ++i) {
      if (i % 90 == 0) {
        for (std::size_t k = 0; k < near.size(); ++k) {
          Crashable* p = near[k];
          if (p->crashed) p->ResetCrashable();
          const float a = 6.2831853f * float(k) / float(near.size());
          const float r = 8.0f + float(k % 4) * 4.0f;
          p->transform().SetPosition(car->transform().position() +
                                     engine::Vec3(r * std::cos(a), 1.5f, r * std::sin(a)));
          p->LoadCrashable();
          p->OnCollisionEnter(engine::Collision{});
          if (auto* body = p->GetComponent<engine::Rigidbody>())
            body->SetVelocity(engine::Vec3(float(k % 5) - 2.0f, 6.0f, float(k % 3) - 1.0f));
          ++throws;
        }
      }
      game.PedalUpAndDown(i % 600);
      const long before = AllocationsOnAllThreads();
      flying.ms.push_back(game.TimedStep());
      if (i % 90 != 0) allocationsFlying += AllocationsOnAllThreads() - before;
    }
    flying.allocationsPerFrame = double(allocationsFlying) / frames;
    auto* manager = e.FindObjectOfType<engine::TrafficManager>();
    std::printf("bench_props: props flying: %zu props thrown %d times over %d frames, queue %zu, traffic cars %d\n",
                near.size(), throws, frames, Crashable::activeCrashables.size(), manager ? manager->activeCount() : 0);
    Print("30 props flying + traffic", flying);
    std::printf("  (target: median <= 1 ms, p99 <= 2 ms; the frames that throw them are counted, their allocations not)\n");
    for (Crashable* p : near)
      if (p->crashed) p->ResetCrashable();
  }
  {
    // Props at rest: free mode, no traffic to ready them.
    HeadlessGame game("props-rest");
    if (!game.ok() || !game.StartMode(Manager_ScenarioLoader::GameMode::Free)) return 1;
    game.Until([&] { return !WorldGenerator::IsGenerating(game.engine()); }, 3000);
    if (PropsAtRest(game, frames) != 0) return 1;
  }
  {
    HeadlessGame game("props-course");
    if (!game.ok() || !game.StartMode(Manager_ScenarioLoader::GameMode::Checkpoint)) return 1;
    game.Until([&] { return Checkpoints::current && Checkpoints::arrowStatic; }, 600);
    game.Step(60);
    Arrow* arrow = Checkpoints::arrowStatic.Get();
    LapTimer* timer = HeadlessGame::Hud() ? HeadlessGame::Hud()->gameObject()->GetComponent<LapTimer>() : nullptr;
    if (!arrow || !timer) {
      std::fprintf(stderr, "bench_props: no arrow or lap clock in checkpoint mode\n");
      return 1;
    }
    // A lap running, as after the first gate.
    Checkpoints::current->OnWaypointReached.Raise(0);
    constexpr int CALLS = 100000;
    long before = AllocationsOnAllThreads();
    auto t0 = Clock::now();
    for (int i = 0; i < CALLS; ++i) arrow->LateUpdate();
    const double arrowUs = std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / CALLS;
    const long arrowAllocs = AllocationsOnAllThreads() - before;
    before = AllocationsOnAllThreads();
    t0 = Clock::now();
    for (int i = 0; i < CALLS; ++i) timer->Update();
    const double timerUs = std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / CALLS;
    const long timerAllocs = AllocationsOnAllThreads() - before;
    std::printf("bench_props: checkpoint course, %d calls each\n", CALLS);
    std::printf("  arrow late update            %.3f us per frame, %ld allocations in %d frames\n", arrowUs, arrowAllocs,
                CALLS);
    std::printf("  lap clock update             %.3f us per frame, %ld allocations in %d frames\n", timerUs, timerAllocs,
                CALLS);
    const Run course = Drive(game, std::min(frames, 1200));
    Print("checkpoint mode frame", course);
  }
  return 0;
}
