// Cost of the car physics per fixed step (0.02 s).
//
//   bench_vehicle [--benchmark_filter=...]
//
// BM_CarStep*: one car's model step (rays, sub-steps, drivetrain, aids), Bullet's world step
// not included; on an analytic flat ground or casting its rays into the world's mesh, with
// the player's full sub-steps or in traffic mode. BM_TrafficFixedStep: a whole fixed step of a world with the player car
// (full sub-steps) and 40 traffic cars (traffic sub-steps) on a triangle-mesh road, world
// step included: the figure the 0.5 ms budget is about.
#include <chrono>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "platform/core/log.h"
#include "platform/vehicle/bullet_world_ray_caster.h"
#include "platform/vehicle/flat_ground_ray_caster.h"
#include "platform/vehicle/vehicle_body.h"
#include "platform/vehicle/vehicle_model.h"
#include "platform/vehicle/vehicle_tuning_loader.h"

using namespace engine;

namespace {

constexpr float DT = 0.02f;

VehicleTuning Compact() {
  VehicleTuning t;
  VehicleTuningLoader::LoadFile(VehicleTuningLoader::AssetPath("compact"), t);
  return t;
}

// Circling at part throttle: every part of the model works (tyres slip, drivetrain in gear).
VehicleInput Circling() {
  VehicleInput in;
  in.throttle = 0.35f;
  in.steering = 0.3f;
  return in;
}

// A road of 10 m triangles covering 1.2 km square, as the world's static mesh.
struct MeshWorld {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btTriangleMesh mesh;
  std::unique_ptr<btBvhTriangleMeshShape> shape;
  std::unique_ptr<btRigidBody> ground;
  VehicleTuning tuning = Compact();
  std::vector<std::unique_ptr<VehicleBody>> bodies;
  std::vector<std::unique_ptr<WheelRayCaster>> casters;
  std::vector<std::unique_ptr<VehicleModel>> cars;

  // `analyticGround`: the wheels see a flat plane instead of casting into the mesh.
  MeshWorld(int carCount, bool analyticGround = false) {
    world.setGravity(btVector3(0, -9.81f, 0));
    const int cells = 120;
    const float size = 10.0f, half = cells * size * 0.5f;
    for (int i = 0; i < cells; ++i)
      for (int j = 0; j < cells; ++j) {
        btVector3 a(i * size - half, 0, j * size - half), b = a + btVector3(size, 0, 0), c = a + btVector3(0, 0, size),
            d = a + btVector3(size, 0, size);
        mesh.addTriangle(a, c, b);
        mesh.addTriangle(b, c, d);
      }
    shape = std::make_unique<btBvhTriangleMeshShape>(&mesh, true);
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape.get());
    ground = std::make_unique<btRigidBody>(info);
    world.addRigidBody(ground.get());
    for (int k = 0; k < carCount; ++k) {
      btTransform start = btTransform::getIdentity();
      start.setOrigin(btVector3((k % 7) * 60.0f - 180.0f, 0.62f, (k / 7) * 60.0f - 180.0f));
      bodies.push_back(std::make_unique<VehicleBody>(tuning, start));
      btRigidBody* body = bodies.back()->rigidBody();
      world.addRigidBody(body);
      body->setGravity(world.getGravity());
      if (analyticGround) casters.push_back(std::make_unique<FlatGroundRayCaster>(0.0f));
      else casters.push_back(std::make_unique<BulletWorldRayCaster>(&world, body));
      cars.push_back(std::make_unique<VehicleModel>(tuning, body, casters.back().get()));
      if (k > 0) cars.back()->UseTrafficMode();
    }
  }

  void Step() {
    for (auto& car : cars) {
      car->SetInput(Circling());
      car->Step(DT);
    }
    world.stepSimulation(DT, 0);
  }
};

// Model steps of 16 cars timed together, the world step between them untimed; the time
// reported is per car step.
void CarSteps(benchmark::State& state, bool analyticGround, bool traffic) {
  constexpr int CARS = 16;
  MeshWorld w(CARS, analyticGround);
  for (auto& car : w.cars) {
    if (traffic) car->UseTrafficMode();
    else car->SetSubSteps(w.tuning.simulation.subSteps), car->SetRayInterval(1);
  }
  for (int i = 0; i < 300; ++i) w.Step();
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    for (auto& car : w.cars) {
      car->SetInput(Circling());
      car->Step(DT);
    }
    auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count() / CARS);
    w.world.stepSimulation(DT, 0);
  }
}

void BM_CarStepPlayerFlat(benchmark::State& state) { CarSteps(state, true, false); }
void BM_CarStepPlayerOnMesh(benchmark::State& state) { CarSteps(state, false, false); }
void BM_CarStepTrafficOnMesh(benchmark::State& state) { CarSteps(state, false, true); }
BENCHMARK(BM_CarStepPlayerFlat)->UseManualTime();
BENCHMARK(BM_CarStepPlayerOnMesh)->UseManualTime();
BENCHMARK(BM_CarStepTrafficOnMesh)->UseManualTime();

void BM_TrafficFixedStep(benchmark::State& state) {
  MeshWorld w(41);
  for (int i = 0; i < 300; ++i) w.Step();
  for (auto _ : state) w.Step();
  state.counters["cars"] = 41;
}
BENCHMARK(BM_TrafficFixedStep)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  Log::SetConsoleEnabled(false);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
