// Cost of one physics step in a city: ~20 000 static buildings, 41 cars (the player and 40
// traffic cars, driving) and 30 crashed props tumbling about, plus 500 prop trigger
// volumes along the pavements. The budget is about 0.3 ms per fixed step.
//   build-<name>/bench/physics/bench_physics
// The buildings come either merged into static triangle meshes (what the world generator
// builds) or as 20 000 separate box colliders, watched every step for moves or not; the
// streets are one static triangle mesh.
// Cars are dynamic boxes held at ride height, as the vehicle package's raycast wheels hold
// them (their wheel rays are timed apart, per ray); the "sliding" run drags every car box
// over the ground instead, four solver contacts each, as a worst case.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace {

using namespace engine;

constexpr int BLOCKS_X = 100;
constexpr int BLOCKS_Z = 200;  // 20 000 buildings
constexpr float BLOCK = 12.0f;  // 8 m buildings, 4 m streets
constexpr float BUILDING = 8.0f;
constexpr int CARS = 41;
constexpr int PROPS = 30;
constexpr int PROP_TRIGGERS = 500;
constexpr float DT = 0.02f;
constexpr float CAR_SPEED = 15.0f;

enum class WorldKind { Merged, SeparateWatched, SeparateUnwatched };
enum class CarMode { OnWheels, Sliding };
constexpr float RIDE_HEIGHT = 0.9f;  // box centre; its floor 0.3 m above the street

float BuildingHeight(int i, int k) { return 5.0f + static_cast<float>((i * 7 + k * 13) % 25); }
Vec3 BuildingCentre(int i, int k) { return {i * BLOCK, BuildingHeight(i, k) * 0.5f, k * BLOCK}; }

void AddBoxTriangles(std::vector<Vec3>& v, std::vector<std::uint32_t>& idx, Vec3 c, Vec3 half) {
  const auto base = static_cast<std::uint32_t>(v.size());
  for (int n = 0; n < 8; ++n)
    v.push_back(c + Vec3((n & 1) ? half.x : -half.x, (n & 2) ? half.y : -half.y, (n & 4) ? half.z : -half.z));
  static const std::uint32_t faces[36] = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                          2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
  for (std::uint32_t f : faces) idx.push_back(base + f);
}

struct City {
  explicit City(WorldKind kind, CarMode mode = CarMode::OnWheels) : carMode(mode) {
    Log::SetConsoleEnabled(false);
    EngineOptions o;
    o.loadProjectSettings = false;
    o.workerThreads = 1;
    engine = std::make_unique<Engine>(o);
    PhysicsWorldDef def;
    def.watchStaticColliders = kind != WorldKind::SeparateUnwatched;
    physics = engine->AddSystem(std::make_unique<PhysicsWorld>(*engine, def));

    BuildGround();
    if (kind == WorldKind::Merged) BuildMerged();
    else BuildSeparate();
    BuildTraffic();
    physics->Flush();
    for (int i = 0; i < 100; ++i) Step();  // settle: props land, pairs exist
  }
  ~City() {
    engine.reset();
    Log::SetConsoleEnabled(true);
  }

  // The streets: one static mesh of a square per block (40 000 triangles), as the world
  // generator builds its road surfaces.
  void BuildGround() {
    std::vector<Vec3> v;
    std::vector<std::uint32_t> idx;
    const float half = BLOCK / 2;
    for (int i = 0; i <= BLOCKS_X; ++i)
      for (int k = 0; k <= BLOCKS_Z; ++k) v.push_back({i * BLOCK - half, 0, k * BLOCK - half});
    for (int i = 0; i < BLOCKS_X; ++i)
      for (int k = 0; k < BLOCKS_Z; ++k) {
        const auto a = static_cast<std::uint32_t>(i * (BLOCKS_Z + 1) + k), b = a + BLOCKS_Z + 1;
        for (std::uint32_t q : {a, a + 1, b, b, a + 1, b + 1}) idx.push_back(q);
      }
    GameObject* ground = engine->CreateGameObject("Ground");
    ground->AddComponent<MeshCollider>()->SetMesh(PhysicsMesh::Create(std::move(v), std::move(idx)));
  }

  // Tiles of 10 x 10 buildings, one static mesh each (1 200 triangles).
  void BuildMerged() {
    for (int ti = 0; ti < BLOCKS_X; ti += 10)
      for (int tk = 0; tk < BLOCKS_Z; tk += 10) {
        std::vector<Vec3> v;
        std::vector<std::uint32_t> idx;
        for (int i = ti; i < ti + 10; ++i)
          for (int k = tk; k < tk + 10; ++k)
            AddBoxTriangles(v, idx, BuildingCentre(i, k), {BUILDING / 2, BuildingHeight(i, k) / 2, BUILDING / 2});
        GameObject* go = engine->CreateGameObject("Tile");
        go->AddComponent<MeshCollider>()->SetMesh(PhysicsMesh::Create(std::move(v), std::move(idx)));
      }
  }

  void BuildSeparate() {
    for (int i = 0; i < BLOCKS_X; ++i)
      for (int k = 0; k < BLOCKS_Z; ++k) {
        GameObject* go = engine->CreateGameObject("Building");
        go->transform().SetPosition(BuildingCentre(i, k));
        go->AddComponent<BoxCollider>()->SetSize({BUILDING, BuildingHeight(i, k), BUILDING});
      }
  }

  // Cars in the streets between building columns (x = 6, 18, ...), driving along +Z;
  // props in their lanes get knocked about; trigger volumes line the pavements.
  void BuildTraffic() {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> along(20, BLOCKS_Z * BLOCK - 200);
    for (int c = 0; c < CARS; ++c) {
      GameObject* car = engine->CreateGameObject("Car");
      float street = BLOCK * 0.5f + BLOCK * (c % 20);
      car->transform().SetPosition({street, carMode == CarMode::OnWheels ? RIDE_HEIGHT : 0.6f, along(rng)});
      GameObject* hull = engine->CreateGameObject("Hull");
      hull->transform().SetParent(&car->transform(), false);
      hull->AddComponent<BoxCollider>()->SetSize({1.8f, 1.2f, 4.2f});
      auto* rb = car->AddComponent<Rigidbody>();
      rb->SetMass(1300);
      rb->SetCenterOfMass({0, -0.3f, 0});
      // The wheels' suspension carries the weight.
      if (carMode == CarMode::OnWheels) rb->SetUseGravity(false);
      cars.push_back(rb);
    }
    for (int p = 0; p < PROPS; ++p) {
      GameObject* prop = engine->CreateGameObject("Prop");
      prop->transform().SetPosition({cars[p]->transform().position().x, 0.3f, cars[p]->transform().position().z + 8});
      prop->AddComponent<BoxCollider>()->SetSize({0.5f, 0.6f, 0.5f});
      prop->AddComponent<Rigidbody>()->SetMass(5);
      props.push_back(prop->GetComponent<Rigidbody>());
    }
    for (int p = 0; p < PROP_TRIGGERS; ++p) {
      GameObject* zone = engine->CreateGameObject("PropTrigger");
      zone->transform().SetPosition({BLOCK * 0.5f + BLOCK * (p % 20) + 1.8f, 0.5f, 10.0f + 6.0f * (p / 20)});
      auto* box = zone->AddComponent<BoxCollider>();
      box->SetSize({1.5f, 1.5f, 1.5f});
      box->SetTrigger(true);
    }
  }

  void Step() {
    // The traffic controller's part: hold every car at cruising speed in its lane.
    for (Rigidbody* rb : cars) {
      Vec3 v = rb->velocity();
      rb->SetVelocity({0, v.y, CAR_SPEED});
      if (rb->position().z > BLOCKS_Z * BLOCK - 50) rb->transform().SetPosition({rb->position().x, rb->position().y, 20});
    }
    // Crashed props keep tumbling: knocked again now and then.
    if (++steps % 100 == 0)
      for (Rigidbody* p : props) p->AddForce({0, 3, 1}, ForceMode::VelocityChange);
    physics->OnFixedStep(DT);
  }

  CarMode carMode;
  std::unique_ptr<Engine> engine;
  PhysicsWorld* physics = nullptr;
  std::vector<Rigidbody*> cars, props;
  long steps = 0;
};

void BM_Step(benchmark::State& state, WorldKind kind, CarMode mode) {
  City city(kind, mode);
  for (auto _ : state) city.Step();
  state.counters["bodies"] = static_cast<double>(city.physics->bodyCount());
  state.counters["statics"] = static_cast<double>(city.physics->staticColliderCount());
  state.counters["pairs"] = static_cast<double>(city.physics->contactPairCount());
  int awake = 0;
  for (Rigidbody* p : city.props) awake += !p->IsSleeping();
  state.counters["awakeProps"] = awake;
}
BENCHMARK_CAPTURE(BM_Step, merged_meshes, WorldKind::Merged, CarMode::OnWheels)
    ->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(BM_Step, merged_meshes_cars_sliding, WorldKind::Merged, CarMode::Sliding)
    ->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(BM_Step, separate_boxes_watched, WorldKind::SeparateWatched, CarMode::OnWheels)
    ->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(BM_Step, separate_boxes_unwatched, WorldKind::SeparateUnwatched, CarMode::OnWheels)
    ->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A wheel ray: straight down from a car onto the street, skipping the car itself.
void BM_WheelRay(benchmark::State& state) {
  City city(WorldKind::Merged);
  RaycastQuery q;
  q.direction = {0, -1, 0};
  q.maxDistance = 1.5f;
  std::size_t i = 0, hits = 0;
  for (auto _ : state) {
    Rigidbody* car = city.cars[i++ % city.cars.size()];
    q.origin = car->position() + Vec3(0.8f, 0, 1.3f);
    q.ignoreBody = car;
    hits += city.physics->Raycast(q).has_value();
  }
  state.counters["hitRate"] = static_cast<double>(hits) / static_cast<double>(std::max<std::size_t>(i, 1));
}
BENCHMARK(BM_WheelRay)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
