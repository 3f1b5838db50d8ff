// A city-like frame: 20 000 static boxes merged into batches, a ground plane, roads
// with lane markings, 40 cars drawn by instancing, fog, sun with shadows, and a few
// hundred UI quads with text on top, at 1280x720.
//
//   LP_NUM_THREADS=2 SDL_VIDEODRIVER=offscreen ./bench/render/bench_render [frames] [screenshot.png]
//
// For breakdowns, leave parts out or change them with environment variables:
// BENCH_SHADOWS / BENCH_NO_SHADOWS, BENCH_NO_UI, BENCH_NO_TEXT, BENCH_SOLID (no sky),
// BENCH_EMPTY (no city), BENCH_NO_BUILDINGS, BENCH_NO_GROUND, BENCH_CELL=metres,
// BENCH_FOG_END=metres.
#include <epoxy/gl.h>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_generator.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/render/sdl_window.h"
#include "platform/render/static_batcher.h"

using namespace engine;

namespace {

// Fills an engine scene with a merged static city, moving-object style traffic and a HUD overlay,
// then drives the frame loop by hand. Untimed warm-up frames come first, then the measured loop,
// then one more frame for the screenshot. Wall time is split into events, engine tick and present,
// while thread and process CPU clocks read around the same loop separate the main thread from the
// rasteriser's threads. The random generators have fixed seeds, so runs of the same build get the
// same layout.
constexpr int BLOCKS = 50;           // 50 x 50 blocks
constexpr int BOXES_PER_BLOCK = 8;   // 20 000 boxes
constexpr float BLOCK = 40.0f;
constexpr float STREET = 14.0f;
// The distance from one block to the next, 54, which makes the whole city 50 x 54 = 2 700 across.
constexpr float PITCH = BLOCK + STREET;

// The random picks below use a literal 8, which has to match the number of colours here.
const Color PALETTE[] = {{0.93f, 0.87f, 0.76f, 1}, {0.80f, 0.52f, 0.43f, 1}, {0.64f, 0.71f, 0.78f, 1},
                         {0.85f, 0.80f, 0.62f, 1}, {0.58f, 0.60f, 0.62f, 1}, {0.92f, 0.70f, 0.55f, 1},
                         {0.70f, 0.78f, 0.66f, 1}, {0.96f, 0.94f, 0.90f, 1}};

// Buildings and ground go through separate batchers because they end up with different materials,
// and the ground pieces are also switched off as shadow casters.
void BuildCity(Engine& engine) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> u(0, 1);
  // A box of size 1, so the scale in each box's matrix is directly its width, height and depth.
  auto box = std::make_shared<const MeshData>(MeshGenerator::Box(Vec3(1), Color(1), false));
  StaticBatcher batcher(std::getenv("BENCH_CELL") ? std::atof(std::getenv("BENCH_CELL")) : 64.0f);
  // Centres the city on the world origin: -50 x 54 / 2 = -1 350.
  const float origin = -BLOCKS * PITCH * 0.5f;
  for (int bx = 0; bx < BLOCKS; ++bx)
    for (int bz = 0; bz < BLOCKS; ++bz) {
      Vec3 corner(origin + bx * PITCH + STREET * 0.5f, 0, origin + bz * PITCH + STREET * 0.5f);
      for (int i = 0; i < BOXES_PER_BLOCK; ++i) {
        // Two rows of four lots along the block.
        float lotX = (i % 4) * (BLOCK / 4), lotZ = (i / 4) * (BLOCK / 2);
        // A lot is 10 x 20, so widths fall between 6.5 and 8.5 and depths between 14 and 18. At
        // least 1.5 and 2 stay free, which keeps neighbouring boxes from touching.
        float w = BLOCK / 4 - 1.5f - u(rng) * 2, d = BLOCK / 2 - 2 - u(rng) * 4;
        // Cubing the random number makes low buildings common and towers rare: 0.5 gives 6 + 0.125
        // x 40 = 11, and the limit is 46.
        float h = 6 + std::pow(u(rng), 3.0f) * 40;
        // Half the height goes into y because the box is centred on its position; this puts its
        // base on the ground.
        Vec3 centre = corner + Vec3(lotX + BLOCK / 8, h * 0.5f, lotZ + BLOCK / 4);
        Mat4 m = glm::scale(glm::translate(Mat4(1), centre), Vec3(w, h, d));
        batcher.Add(box, m, 0, PALETTE[rng() % 8]);
      }
    }
  auto buildings = Material::Create("Buildings");
  if (!std::getenv("BENCH_NO_BUILDINGS"))
    for (MergedBatch& b : batcher.Build()) StaticBatcher::Instantiate(engine, std::move(b), buildings);

  // Each block stands on its own pavement and each street piece runs from crossing to
  // crossing: nothing lies under anything else, and every piece falls into one cell.
  StaticBatcher ground(std::getenv("BENCH_CELL") ? std::atof(std::getenv("BENCH_CELL")) : 64.0f);
  auto pavement = std::make_shared<const MeshData>(MeshGenerator::Plane(BLOCK + 1, BLOCK + 1, 2, 2));
  // As long as the pitch, so consecutive pieces meet end to end.
  auto asphalt = std::make_shared<const MeshData>(MeshGenerator::RoadStrip(
      {{0, 0, -PITCH * 0.5f}, {0, 0, PITCH * 0.5f}}, STREET, Color(0.32f, 0.33f, 0.35f, 1), 0.0f));
  // Only as long as a block, 40 of the 54, so the line breaks off for the 14 of each crossing.
  auto marking = std::make_shared<const MeshData>(MeshGenerator::RoadStrip(
      {{0, 0, -BLOCK * 0.5f}, {0, 0, BLOCK * 0.5f}}, 0.25f, Color(0.95f, 0.95f, 0.9f, 1), 0.03f));
  for (int bx = 0; bx < BLOCKS; ++bx)
    for (int bz = 0; bz < BLOCKS; ++bz) {
      // Heights differ so that the depth test has a clear winner where surfaces overlap: pavement
      // at 0.01, the street along X at 0.005 and the one along Z at 0.
      Vec3 blockCentre(origin + bx * PITCH + PITCH * 0.5f, 0.01f, origin + bz * PITCH + PITCH * 0.5f);
      ground.Add(pavement, glm::translate(Mat4(1), blockCentre), 0,
                 (bx + bz) % 3 ? Color(0.62f, 0.66f, 0.56f, 1) : Color(0.46f, 0.62f, 0.40f, 1));
      // The street west of the block (along Z) and the one south of it (along X).
      Mat4 west = glm::translate(Mat4(1), blockCentre + Vec3(-PITCH * 0.5f, -0.01f, 0));
      // The strip is turned about its own centre first and then moved; in the other order it would
      // swing around the world origin.
      Mat4 south = glm::rotate(glm::translate(Mat4(1), blockCentre + Vec3(0, -0.005f, -PITCH * 0.5f)),
                               glm::radians(90.0f), Vec3(0, 1, 0));
      // Each block adds only two of its four streets, since the other two belong to its neighbours
      // and would otherwise be laid twice.
      for (const Mat4& m : {west, south}) {
        // One group for all of it: a draw call costs more than the vertices it saves.
        ground.Add(asphalt, m, 0);
        ground.Add(marking, m, 0);
      }
    }
  auto streets = Material::Create("Streets");
  streets->renderQueue = Material::GROUND_QUEUE;
  if (!std::getenv("BENCH_NO_GROUND"))
    for (MergedBatch& b : ground.Build())
      StaticBatcher::Instantiate(engine, std::move(b), streets)->GetComponent<MeshRenderer>()->castShadows = false;
}

// Each car is six objects, a body, a cabin and four wheels, so 40 cars make 240 renderers. They
// share three meshes, which is what lets instancing draw many of them together.
void AddTraffic(Engine& engine) {
  auto body = Mesh::Create(MeshGenerator::Box({1.8f, 0.7f, 4.2f}));
  auto cabin = Mesh::Create(MeshGenerator::Box({1.6f, 0.6f, 2.2f}, Color(0.75f, 0.85f, 0.95f, 1)));
  auto wheel = Mesh::Create(MeshGenerator::Cylinder(0.35f, 0.25f, 10, Color(0.12f, 0.12f, 0.12f, 1)));
  auto paint = Material::Create("Car paint");
  auto rubber = Material::Create("Rubber");
  std::mt19937 rng(3);
  for (int i = 0; i < 40; ++i) {
    GameObject* car = engine.CreateGameObject("Car");
    float lane = (i % 2) ? 3.5f : -3.5f;
    // Cars stand 12 apart from z = -10 to 458, alternating between the two lanes of the street at
    // x = 0, so cars in the same lane are 24 apart.
    car->transform().SetPosition({lane, 0.65f, -10.0f + i * 12.0f});
    if (i % 2) car->transform().SetEulerAngles({0, 180, 0});
    auto* r = car->AddComponent<MeshRenderer>(body, paint);
    r->material()->SetColor(Material::COLOR, PALETTE[rng() % 8] * Color(0.9f, 0.8f, 0.8f, 1));
    GameObject* top = engine.CreateGameObject("Cabin");
    top->transform().SetParent(&car->transform(), false);
    top->transform().SetLocalPosition({0, 0.6f, -0.3f});
    top->AddComponent<MeshRenderer>(cabin, rubber);
    for (int w = 0; w < 4; ++w) {
      GameObject* wh = engine.CreateGameObject("Wheel");
      wh->transform().SetParent(&car->transform(), false);
      // The remainder picks the side and the quotient the end of the car: w = 1 gives (0.9, -0.3,
      // -1.4) and w = 2 gives (-0.9, -0.3, 1.4).
      wh->transform().SetLocalPosition({(w % 2) ? 0.9f : -0.9f, -0.3f, (w / 2) ? 1.4f : -1.4f});
      wh->transform().SetLocalEulerAngles({0, 0, 90});
      wh->AddComponent<MeshRenderer>(wheel, rubber);
    }
  }
}

void AddUi(Renderer& renderer) {
  auto font = renderer.DefaultFont();
  const bool noText = std::getenv("BENCH_NO_TEXT") != nullptr;
  // The callback can run after this function has returned, so it captures by value; the
  // environment is also read just once instead of in each frame.
  renderer.overlay.Add([font, noText](SpriteBatch& b) {
    // A HUD-like overlay: 300 small quads plus labels.
    for (int i = 0; i < 280; ++i) {
      // Seven rows of 40 quads: x runs from 20 to 1190 in steps of 30, y from 600 to 684 in steps
      // of 14.
      float x = 20 + (i % 40) * 30.0f, y = 600 + (i / 40) * 14.0f;
      b.DrawQuad2D({x, y, 26, 10}, Color(0.1f, 0.1f, 0.1f, 0.45f), nullptr, {0, 0, 1, 1}, 0);
    }
    b.DrawQuad2D({1060, 560, 200, 140}, Color(0.15f, 0.2f, 0.3f, 0.7f), nullptr, {0, 0, 1, 1}, 0);
    if (noText) return;
    font->DrawText(b, "87 km/h", {1080, 580}, 48, Color(1), 1);
    // Accented letters and the middle dot lie outside ASCII, so the text drawing also has to
    // handle multi-byte characters.
    font->DrawText(b, "Señal · Ação · Ñandú", {1080, 640}, 16, Color(1, 0.9f, 0.6f, 1), 1);
    font->DrawText(b, "TARMAC", {20, 16}, 36, Color(1), 1);
  });
}

double ProcessCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return ts.tv_sec + ts.tv_nsec * 1e-9;
}

// Counts the calling thread only, so both readings of an interval must be taken on the main
// thread.
double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec + ts.tv_nsec * 1e-9;
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : 300;
  const std::string shot = argc > 2 ? argv[2] : "bench_render.png";
  Log::SetConsoleQuiet(true);
  SdlWindow window;
  WindowOptions opts;
  opts.vsync = false;
  auto s0 = std::chrono::steady_clock::now();
  if (!window.Open(opts)) return 1;
  auto s1 = std::chrono::steady_clock::now();
  Engine engine;
  Renderer* renderer = window.InstallRenderer(engine);
  auto s2 = std::chrono::steady_clock::now();

  auto t0 = std::chrono::steady_clock::now();
  if (!std::getenv("BENCH_EMPTY")) BuildCity(engine);
  if (!std::getenv("BENCH_EMPTY")) AddTraffic(engine);
  auto t1 = std::chrono::steady_clock::now();
  GameObject* sun = engine.CreateGameObject("Sun");
  sun->transform().SetEulerAngles({50, -30, 0});
  sun->AddComponent<Light>();
  auto* settings = engine.CreateGameObject("Render Settings")->AddComponent<RenderSettings>();
  if (std::getenv("BENCH_FOG_END")) settings->fogEndDistance = std::atof(std::getenv("BENCH_FOG_END"));
  GameObject* cam = engine.CreateGameObject("Main Camera");
  cam->SetTag(Camera::MAIN_CAMERA_TAG);
  // In the street at x = 0, behind the first car, looking along the line of traffic.
  cam->transform().SetPosition({-1.5f, 6.0f, -22.0f});
  cam->transform().SetEulerAngles({12, 8, 0});
  auto* camera = cam->AddComponent<Camera>();
  camera->farClipPlane = 800;
  if (std::getenv("BENCH_SOLID")) camera->clearFlags = ClearMode::SolidColor;
  if (!std::getenv("BENCH_NO_UI")) AddUi(*renderer);
  // Shadows follow the renderer's default (off on a software rasteriser) unless asked.
  if (std::getenv("BENCH_SHADOWS")) renderer->shadowsEnabled = true;
  // Tested last, so it wins when both shadow variables are set.
  if (std::getenv("BENCH_NO_SHADOWS")) renderer->shadowsEnabled = false;

  double firstFrameMs = 0;
  for (int i = 0; i < 20; ++i) {  // warm-up: uploads, shader JIT
    auto f0 = std::chrono::steady_clock::now();
    window.PollEvents(engine);
    engine.Tick(1.0 / 60);
    window.Present();
    // The first frame alone waits for the GL to finish, so that its figure includes the drawing
    // and not just the submission.
    if (i == 0) {
      glFinish();
      firstFrameMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - f0).count();
    }
  }
  // Drains the warm-up work, which would otherwise be charged to the measured loop.
  glFinish();
  auto t2 = std::chrono::steady_clock::now();
  double tickSeconds = 0, presentSeconds = 0;
  const double cpu0 = ThreadCpuSeconds();
  const double process0 = ProcessCpuSeconds();
  double pollSeconds = 0;
  for (int i = 0; i < frames; ++i) {
    auto p = std::chrono::steady_clock::now();
    window.PollEvents(engine);
    // Moves the view a little each frame, 15 in all over the default 300 frames, so the loop does
    // not measure one frozen picture. Its small cost counts as events.
    cam->transform().Translate({0, 0, 0.05f});
    auto a = std::chrono::steady_clock::now();
    pollSeconds += std::chrono::duration<double>(a - p).count();
    engine.Tick(1.0 / 60);
    auto b = std::chrono::steady_clock::now();
    tickSeconds += std::chrono::duration<double>(b - a).count();
    window.Present();
    presentSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - b).count();
  }
  // Work still queued after the last Present ends up in the total time but in none of the three
  // parts, so these need not add up to it.
  glFinish();
  auto t3 = std::chrono::steady_clock::now();
  const double mainCpu = ThreadCpuSeconds() - cpu0;
  const double processCpu = ProcessCpuSeconds() - process0;
  // The capture uses an extra frame after the clocks have been read, which keeps its cost out of
  // the figures.
  window.RequestScreenshot(shot);
  engine.Tick(1.0 / 60);
  window.Present();

  const double secs = std::chrono::duration<double>(t3 - t2).count();
  // These counts describe a single frame, read after the screenshot, and are not averages over the
  // loop.
  const RenderStats& s = renderer->LastFrameStats();
  std::printf("command: LP_NUM_THREADS=%s SDL_VIDEODRIVER=%s bench_render %d\n",
              std::getenv("LP_NUM_THREADS") ? std::getenv("LP_NUM_THREADS") : "(unset)",
              std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "(unset)", frames);
  GLint samples = 0;
  glGetIntegerv(GL_SAMPLES, &samples);
  std::printf("GL: %s, %d samples\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)), samples);
  std::printf("scene: %d static boxes in %zu renderers, build %.0f ms\n", BLOCKS * BLOCKS * BOXES_PER_BLOCK,
              renderer->Renderers().size(), std::chrono::duration<double, std::milli>(t1 - t0).count());
  auto ms = [](auto a, auto b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
  std::printf("start-up: window and GL context %.0f ms, renderer (shaders) %.0f ms, first city frame %.0f ms\n",
              ms(s0, s1), ms(s1, s2), firstFrameMs);
  std::printf("frame: %d draw calls, %d shadow draws, %lld triangles, %d instances\n", s.drawCalls, s.shadowDrawCalls,
              s.triangles, s.instances);
  std::printf("%d frames at 1280x720 in %.2f s: %.1f fps (%.2f ms/frame)\n", frames, secs, frames / secs,
              1000 * secs / frames);
  std::printf("main thread: %.2f ms/frame in the engine tick (culling, draw submission, GL vertex work)\n",
              1000 * tickSeconds / frames);
  std::printf("events: %.2f ms/frame\n", 1000 * pollSeconds / frames);
  std::printf("present (swap, waits for the rasteriser): %.2f ms/frame\n", 1000 * presentSeconds / frames);
  // Summed over threads, so it can exceed the frame time: 15 s for the process and 3 s for the
  // main thread over 300 frames give 40 ms a frame.
  std::printf("rasteriser threads CPU: %.2f ms/frame\n", 1000 * (processCpu - mainCpu) / frames);
  std::printf("main thread CPU: %.2f ms/frame (wall-clock figures suffer when other work shares the cores)\n",
              1000 * mainCpu / frames);
  std::printf("screenshot: %s\n", shot.c_str());
  // Shut down explicitly while the window and its GL context still exist.
  engine.Shutdown();
  return 0;
}
