// Props knocked flying on a real street, as a picture: City_A loaded with the game's
// components, the player car driven into the props nearest a point (each readied and hit
// as the car's contact does, then given the car's push), a few frames of physics, and the
// view from behind the car.
//
//   SDL_VIDEODRIVER=offscreen build/bench/props/props_shot out.png [x,z] [frames]
//
// Without x,z the props go up where they stand closest together.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/game_install.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"
#include "vehicle/crashable.h"
#include "world_support/world_harness.h"

using engine::Vec3;

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: props_shot OUT.png [x,z] [frames]\n");
    return 2;
  }
  float x = 6.6f, z = -93.4f;
  if (argc > 2) std::sscanf(argv[2], "%f,%f", &x, &z);
  const int frames = argc > 3 ? std::atoi(argv[3]) : 14;
  tarmac::WorldHarness::Options opt;
  opt.window = true;
  opt.registerTypes = tarmac::RegisterGameComponents;
  tarmac::WorldHarness world(opt);
  if (!world.ok()) return 1;
  for (int s : {4, 5})
    if (!world.LoadScene(s)) return 1;
  // Without a point: the prop with the most others within 8 m.
  if (argc <= 2) {
    auto all = world.engine().FindObjectsOfType<tarmac::Crashable>();
    int best = -1;
    for (tarmac::Crashable* a : all) {
      if (a->gameObject()->name() == "Fence") continue;  // the park's railings: a row, not a group
      int n = 0;
      for (tarmac::Crashable* b : all) {
        const Vec3 d = a->transform().position() - b->transform().position();
        n += std::hypot(d.x, d.z) < 8.0f && b->gameObject()->name() != "Fence";
      }
      if (n > best) best = n, x = a->transform().position().x, z = a->transform().position().z;
    }
  }
  const Vec3 aim(x, 0, z);
  std::vector<tarmac::Crashable*> near;
  for (tarmac::Crashable* p : world.engine().FindObjectsOfType<tarmac::Crashable>()) {
    const Vec3 d = p->transform().position() - aim;
    if (std::hypot(d.x, d.z) < 9.0f && p->gameObject()->name() != "Fence") near.push_back(p);
  }
  // The car a few metres short of the props, on its way into them.
  engine::GameObject* car = world.SpawnCar("templates/cars/player_car.json", Vec3(x - 2.0f, 0.05f, z - 7.0f), 10.0f);
  if (!car) return 1;
  // The camera first: the world generator shows props near the camera only.
  if (!world.PutCameraAt(*car, "ThirdPerson")) return 1;
  world.Step(20);
  int k = 0;
  for (tarmac::Crashable* p : near) {
    p->LoadCrashable();
    p->OnCollisionEnter(engine::Collision{});
    if (auto* body = p->GetComponent<engine::Rigidbody>()) {
      body->SetVelocity(Vec3(std::sin(0.9f * k) * 3.0f, 5.5f + (k % 3), 6.0f + (k % 2) * 2.0f));
      body->SetAngularVelocity(Vec3(4.0f + k, 2.0f * (k % 3), 3.0f));
    }
    ++k;
  }
  world.Step(frames);
  if (!world.Screenshot(argv[1])) return 1;
  std::printf("%s: %zu props knocked flying near (%.1f, %.1f), queue %zu\n", argv[1], near.size(), x, z,
              tarmac::Crashable::activeCrashables.size());
  return 0;
}
