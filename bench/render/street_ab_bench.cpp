// The city streets of the game world at 1280x720, drawn with the renderer's switches and
// the world's texture and queue choices flipped one at a time. The machine is shared, so
// the variants take turns in several rounds and each one's best and median round are
// printed: compare variants within one run, not across runs.
//
//   LP_NUM_THREADS=2 SDL_VIDEODRIVER=offscreen ./bench/render/bench_street_ab [frames per round] [rounds]
//
// With `compare` as the first argument it instead drives each street with the camera
// swinging left and right (90 degrees a second) twice, with and without occlusion
// culling, and prints how many pixels of any frame differ: what the culling costs the
// picture.
#include <epoxy/gl.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/renderer.h"
#include "platform/render/screenshot.h"
#include "world_support/world_harness.h"

using namespace engine;

namespace {

double CpuMs(clockid_t id) {
  timespec ts;
  clock_gettime(id, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

struct Variant {
  const char* name;
  std::function<void(tarmac::WorldHarness&, bool on)> set;
};

void ForEachMaterial(tarmac::WorldHarness& w, const std::function<void(Material&)>& f) {
  for (MeshRenderer* r : w.renderer()->Renderers())
    for (const auto& m : r->sharedMaterials())
      if (m) f(const_cast<Material&>(*m));
}

void SetFacadeFiltering(tarmac::WorldHarness& w, bool mipmaps) {
  std::vector<Texture*> seen;
  ForEachMaterial(w, [&](Material& m) {
    Texture* t = m.mainTexture.get();
    if (!t || std::find(seen.begin(), seen.end(), t) != seen.end()) return;
    seen.push_back(t);
    t->mipmaps = mipmaps;
    t->MarkDirty();
  });
}

struct Result {
  std::vector<double> raster, main, wall;
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// The camera at frame i of the swinging drive.
void SwingCamera(tarmac::WorldHarness& w, const Vec3& from, int i) {
  const float yaw = 45.0f * std::sin(i / 60.0f * 3.14159f);  // up to 90 degrees a second
  w.SetCamera(from + Vec3(0, 0, 14.0f * i / 60.0f), Vec3(2, yaw, 0));
}

int Differences(const Image& a, const Image& b) {
  int n = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      Color d = glm::abs(a.PixelAt(x, y) - b.PixelAt(x, y));
      n += std::max({d.x, d.y, d.z}) > 0.1f;
    }
  return n;
}

void Compare(tarmac::WorldHarness& w, const Vec3& from, const char* name) {
  constexpr int FRAMES = 240;
  // The world is drawn when the overlay is raised; read it there, before the present.
  Image frame;
  auto id = w.renderer()->overlay.Add([&frame](SpriteBatch&) { frame = Screenshot::ReadBackBuffer(1280, 720); });
  std::vector<Image> reference;
  w.renderer()->Pass().Occlusion().enabled = false;
  for (int i = 0; i < FRAMES; ++i) {
    SwingCamera(w, from, i);
    w.Step();
    reference.push_back(frame);
  }
  // Twice: without culling (what differs between two runs anyway: animated things)
  // and with it.
  for (bool culling : {false, true}) {
    w.renderer()->Pass().Occlusion().enabled = culling;
    int worst = 0, worstFrame = -1, framesDiffering = 0, culled = 0;
    for (int i = 0; i < FRAMES; ++i) {
      SwingCamera(w, from, i);
      w.Step();
      const int d = Differences(frame, reference[i]);
      culled += w.renderer()->LastFrameStats().occludedDraws;
      framesDiffering += d > 0;
      if (d > worst) worst = d, worstFrame = i;
      if (d > 0 && std::getenv("BENCH_SHOTS")) {
        Screenshot::WritePng(frame, std::string(name) + "_" + std::to_string(i) + (culling ? "_culled.png" : "_again.png"));
        Screenshot::WritePng(reference[i], std::string(name) + "_" + std::to_string(i) + "_reference.png");
      }
    }
    std::printf("%s street, swinging camera, %d frames %s: %d frames differ from the first run without it, worst "
                "%d pixels (frame %d); %.1f pieces left out per frame\n",
                name, FRAMES, culling ? "with culling" : "without culling", framesDiffering, worst, worstFrame,
                double(culled) / FRAMES);
  }
  w.renderer()->overlay.Remove(id);
}

}  // namespace

int main(int argc, char** argv) {
  const bool compare = argc > 1 && std::string(argv[1]) == "compare";
  if (compare) --argc, ++argv;
  const int frames = argc > 1 ? std::atoi(argv[1]) : 120;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
  std::printf("command: LP_NUM_THREADS=%s bench_street_ab %d %d\n",
              std::getenv("LP_NUM_THREADS") ? std::getenv("LP_NUM_THREADS") : "(unset)", frames, rounds);
  const Variant variants[] = {
      {"as built", [](tarmac::WorldHarness&, bool) {}},
      {"occlusion culling",
       [](tarmac::WorldHarness& w, bool on) { w.renderer()->Pass().Occlusion().enabled = on; }},
      {"clear-free and culling",
       [](tarmac::WorldHarness& w, bool on) {
         w.renderer()->Pass().Occlusion().enabled = on;
         w.renderer()->Pass().clearFreeFrames = on;
       }},
      {"clear-free frames", [](tarmac::WorldHarness& w, bool on) { w.renderer()->Pass().clearFreeFrames = on; }},
      {"facades without mipmaps", [](tarmac::WorldHarness& w, bool on) { SetFacadeFiltering(w, !on); }},
      {"ground before buildings",
       [](tarmac::WorldHarness& w, bool on) {
         ForEachMaterial(w, [&](Material& m) {
           if (on && m.renderQueue == Material::GROUND_QUEUE) m.renderQueue = Material::GEOMETRY_QUEUE - 1;
           else if (!on && m.renderQueue == Material::GEOMETRY_QUEUE - 1) m.renderQueue = Material::GROUND_QUEUE;
         });
       }},
  };
  struct Street {
    const char* name;
    int zone;
    Vec3 from;
  };
  const Street streets[] = {{"City_A", 5, {2.25f, 1.3f, -330}}, {"City_B", 6, {1402.25f, 1.3f, -250}}};
  for (const Street& s : streets) {
    tarmac::WorldHarness::Options o;
    o.window = true;
    tarmac::WorldHarness world(o);
    if (!world.ok() || !world.LoadScene(4) || !world.LoadScene(s.zone)) return 1;
    if (compare) {
      Compare(world, s.from, s.name);
      continue;
    }
    std::vector<Result> results(std::size(variants));
    for (int round = 0; round < rounds; ++round)
      for (size_t v = 0; v < std::size(variants); ++v) {
        variants[v].set(world, true);
        world.SetCamera(s.from, Vec3(2, 0, 0));
        world.Step(5);  // uploads after the switch
        glFinish();
        const double main0 = CpuMs(CLOCK_THREAD_CPUTIME_ID), all0 = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < frames; ++i) {
          world.SetCamera(s.from + Vec3(0, 0, 14.0f * i / 60.0f), Vec3(2, 0, 0));
          world.Step();
        }
        glFinish();
        const double wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        const double mainMs = (CpuMs(CLOCK_THREAD_CPUTIME_ID) - main0) / frames;
        results[v].raster.push_back((CpuMs(CLOCK_PROCESS_CPUTIME_ID) - all0) / frames - mainMs);
        results[v].main.push_back(mainMs);
        results[v].wall.push_back(wall / frames);
        variants[v].set(world, false);
      }
    std::printf("%s street, %d rounds of %d frames (ms per frame: rasteriser CPU best/median, main thread median, "
                "wall median)\n", s.name, rounds, frames);
    for (size_t v = 0; v < std::size(variants); ++v) {
      const Result& r = results[v];
      std::printf("  %-26s raster %6.2f / %6.2f   main %5.2f   wall %5.2f (%.0f fps)\n", variants[v].name,
                  *std::min_element(r.raster.begin(), r.raster.end()), Median(r.raster), Median(r.main),
                  Median(r.wall), 1000 / Median(r.wall));
    }
  }
  return 0;
}
