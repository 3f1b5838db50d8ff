// A 1280x720 view of a city street, offscreen: the camera drives along a street of each
// city at 14 m/s at a driver's height (the persistent world and the zone loaded, shadows
// and fog on) and the frames per second are counted after a warm-up.
//
//   LP_NUM_THREADS=2 SDL_VIDEODRIVER=offscreen ./bench/world/bench_world_render [frames] [shot.png]
//
// BENCH_NO_SHADOWS=1, BENCH_OCCLUSION=1 (occlusion culling on), BENCH_FAR=metres and
// BENCH_SOLID=1 (solid clear) change one thing each. With LP_NUM_THREADS=0 the GL draws
// on the main thread: its CPU time per frame is then the whole cost of a frame, a steadier
// figure on a shared machine than the frame rate for telling two builds apart.
#include <epoxy/gl.h>

#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "app/game_install.h"
#include "world_support/world_harness.h"

using namespace engine;

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : 300;
  const std::string shot = argc > 2 ? argv[2] : "";
  std::printf("command: LP_NUM_THREADS=%s SDL_VIDEODRIVER=%s bench_world_render %d\n",
              std::getenv("LP_NUM_THREADS") ? std::getenv("LP_NUM_THREADS") : "(unset)",
              std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "(unset)", frames);
  struct Street {
    const char* name;
    int zone;
    Vec3 from;
    float yaw;
  };
  const Street streets[] = {{"City_A", 5, {2.25f, 1.3f, -330}, 0}, {"City_B", 6, {1402.25f, 1.3f, -250}, 0}};
  for (const Street& s : streets) {
    tarmac::WorldHarness::Options o;
    o.registerTypes = tarmac::RegisterGameComponents;
    o.window = true;
    tarmac::WorldHarness world(o);
    if (!world.ok()) return 1;
    if (!world.LoadScene(4) || !world.LoadScene(s.zone)) return 1;
    if (std::getenv("BENCH_NO_SHADOWS")) world.renderer()->shadowsEnabled = false;
    if (std::getenv("BENCH_OCCLUSION")) world.renderer()->Pass().Occlusion().enabled = true;
    if (const char* far = std::getenv("BENCH_FAR")) world.camera()->GetComponent<Camera>()->farClipPlane = std::atof(far);
    if (std::getenv("BENCH_SOLID")) world.camera()->GetComponent<Camera>()->clearFlags = ClearMode::SolidColor;
    Vec3 dir(std::sin(s.yaw * DEG2RAD), 0, std::cos(s.yaw * DEG2RAD));
    world.SetCamera(s.from, Vec3(2, s.yaw, 0));
    world.Step(20);  // uploads, shader compiles
    glFinish();
    auto cpu = [](clockid_t id) {
      timespec ts;
      clock_gettime(id, &ts);
      return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
    };
    double main0 = cpu(CLOCK_THREAD_CPUTIME_ID), all0 = cpu(CLOCK_PROCESS_CPUTIME_ID);
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
      world.SetCamera(s.from + dir * (14.0f * i / 60.0f), Vec3(2, s.yaw, 0));
      world.Step();
    }
    glFinish();
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    double mainMs = (cpu(CLOCK_THREAD_CPUTIME_ID) - main0) / frames;
    double rasterMs = (cpu(CLOCK_PROCESS_CPUTIME_ID) - all0) / frames - mainMs;
    const RenderStats& st = world.renderer()->LastFrameStats();
    std::printf("%s street: %d frames in %.2f s: %.1f fps (%.2f ms); last frame %d draw calls, %lld triangles, %d "
                "shadow draws\n",
                s.name, frames, secs, frames / secs, 1000 * secs / frames, st.drawCalls, st.triangles,
                st.shadowDrawCalls);
    // With the cores to itself the frame takes as long as the busier of the main thread
    // and the rasteriser threads (their work split over LP_NUM_THREADS).
    int threads = std::getenv("LP_NUM_THREADS") ? std::max(1, std::atoi(std::getenv("LP_NUM_THREADS"))) : 1;
    double bound = std::max(mainMs, rasterMs / threads);
    std::printf("  CPU per frame: main thread %.2f ms, rasteriser threads %.2f ms in all; on %d free cores that is "
                "%.1f fps\n",
                mainMs, rasterMs, threads, 1000.0 / bound);
    if (!shot.empty()) world.Screenshot(std::string(s.name) + "_" + shot);
  }
  return 0;
}
