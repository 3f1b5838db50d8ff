// Loads world scenes additively with a camera at a chosen spot and writes a PNG: the
// way to look at a zone without playing the game up to it.
//
//   SDL_VIDEODRIVER=offscreen ./bench/world/world_shot out.png --scenes 4,5
//       --pos 0,12,-60 --rot 12,0,0 [--size 1280x720] [--car templates/player_car.json]
//       [--at x,y,z,yaw] [--anchor ThirdPerson] [--frames 3] [--probe x,z]...
//
// With --car the template is copied at --at and the camera goes to the named child of
// the car's "CameraPositions" (or stays at --pos when no anchor is given).
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <map>

#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/render/model_library.h"
#include "vehicle/car_models.h"
#include "world_support/world_harness.h"

using namespace engine;

namespace {

std::vector<float> Floats(const std::string& s) {
  std::vector<float> out;
  std::stringstream in(s);
  std::string part;
  while (std::getline(in, part, ',')) out.push_back(std::strtof(part.c_str(), nullptr));
  return out;
}

}  // namespace

// "Parent/Child" of the collider's object, to tell which generator made what a probe hit.
std::string ColliderPath(const engine::Collider* c) {
  if (!c) return "?";
  std::string path = c->gameObject()->name();
  for (const engine::Transform* t = c->gameObject()->transform().parent(); t; t = t->parent())
    path = t->gameObject()->name() + "/" + path;
  return path;
}

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: world_shot OUT.png --scenes 4,5 --pos x,y,z --rot x,y,z [--size WxH] "
                         "[--car template --at x,y,z,yaw --anchor Name] [--frames N]\n");
    return 2;
  }
  // The car templates name the game's car models.
  tarmac::AddCarModels(engine::ModelLibrary::Instance());
  tarmac::WorldHarness::Options opt;
  std::string out = argv[1];
  std::vector<int> scenes{4, 5};
  Vec3 pos(0, 10, -50), rot(10, 0, 0);
  std::string car, anchor;
  std::vector<float> at{0, 0, 0, 0};
  std::vector<std::vector<float>> probes;
  int frames = 3;
  for (int i = 2; i + 1 < argc; i += 2) {
    std::string k = argv[i], v = argv[i + 1];
    if (k == "--scenes") {
      scenes.clear();
      for (float f : Floats(v)) scenes.push_back(int(f));
    } else if (k == "--pos" || k == "--rot") {
      auto f = Floats(v);
      if (f.size() == 3) (k == "--pos" ? pos : rot) = Vec3(f[0], f[1], f[2]);
    } else if (k == "--size") {
      std::sscanf(v.c_str(), "%dx%d", &opt.width, &opt.height);
    } else if (k == "--car") {
      car = v;
    } else if (k == "--at") {
      at = Floats(v);
      at.resize(4, 0);
    } else if (k == "--anchor") {
      anchor = v;
    } else if (k == "--probe") {
      probes.push_back(Floats(v));
    } else if (k == "--frames") {
      frames = std::atoi(v.c_str());
    }
  }
  opt.window = true;
  tarmac::WorldHarness world(opt);
  if (!world.ok()) {
    std::fprintf(stderr, "world_shot: no GL context\n");
    return 1;
  }
  world.SetCamera(pos, rot);
  for (int s : scenes)
    if (!world.LoadScene(s)) {
      std::fprintf(stderr, "world_shot: scene %d did not load\n", s);
      return 1;
    }
  // Ground heights under points (x,z): for placing spawn points on generated roads.
  for (const auto& p : probes) {
    if (p.size() < 2) continue;
    auto hit = PhysicsWorld::Of(world.engine())->Raycast(Vec3(p[0], 500, p[1]), Vec3(0, -1, 0), 1000);
    if (hit)
      std::printf("probe %.2f,%.2f: ground at %.3f (%s)\n", p[0], p[1], hit->point.y, ColliderPath(hit->collider).c_str());
    else std::printf("probe %.2f,%.2f: no ground\n", p[0], p[1]);
  }
  if (!car.empty()) {
    GameObject* go = world.SpawnCar(car, Vec3(at[0], at[1], at[2]), at[3]);
    if (!go) return 1;
    world.Step(40);  // let it settle on its wheels
    if (!anchor.empty() && !world.PutCameraAt(*go, anchor)) {
      std::fprintf(stderr, "world_shot: the car has no camera anchor %s\n", anchor.c_str());
      return 1;
    }
  }
  world.Step(frames);
  if (!world.Screenshot(out)) return 1;
  std::printf("%s: %d scenes, %zu renderers, %d draw calls, %lld triangles\n", out.c_str(), int(scenes.size()),
              world.RendererCount(), world.DrawCalls(), world.Triangles());
  if (std::getenv("SHOT_STATS") && world.renderer()) {
    // What the view draws, by material: where the triangles go.
    auto* cam = world.camera()->GetComponent<Camera>();
    auto items = world.renderer()->CollectVisible(*cam, cam->Projection(), world.renderer()->Environment());
    std::map<std::string, std::pair<int, long long>> by;
    for (const DrawItem& d : items) {
      auto& e = by[d.material ? d.material->Name() : "?"];
      ++e.first;
      e.second += d.mesh->Data().GetSubMesh(d.subMesh).indexCount / 3;
    }
    for (auto& [name, e] : by) std::printf("  %-24s %5d items %8lld triangles\n", name.c_str(), e.first, e.second);
  }
  int shown = 0;
  for (const auto& e : world.log().Entries(LogLevel::Error))
    if (shown++ < 8) std::fprintf(stderr, "error: %s\n", e.message.c_str());
  return world.ErrorCount() ? 3 : 0;
}
