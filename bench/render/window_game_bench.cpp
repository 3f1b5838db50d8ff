// The real game in a real window: accepts the terms, starts traffic mode through the
// menu with a script, drives a fixed route and prints the frame times the player sees,
// the swap included. The offscreen benchmarks never wait on a display; this one does.
//
//   LP_NUM_THREADS=2 xvfb-run -s "-screen 0 1280x720x24" ./build/bench/render/bench_window_game [seconds]
//
// `--offscreen` runs the same drive on SDL's offscreen driver (fixed frames) to compare;
// `--fps N` paces the frames as the game does (`tarmac --fps`, 60 by default there);
// `--occlusion` turns the renderer's occlusion culling on, `--overlap` the present that
// leaves its swap to the next frame (GlContext::overlapSwap). `--hud N` draws each
// measured frame's HUD N times more after the frame, between two glFinish, and prints
// what one costs: with LP_NUM_THREADS=0 the rasteriser's work on it alone, free of the
// drive's changing scene.
#include <epoxy/gl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/game_install.h"
#include "bench_stats.h"
#include "platform/core/engine.h"
#include "platform/core/engine_system.h"
#include "platform/render/gl_context.h"
#include "platform/render/renderer.h"
#include "platform/runtime/game_runner.h"
#include "vehicle/gui_drive.h"
#include "vehicle/manager_drive.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Consent, the menu's drive button, traffic mode; then the gas held with a lane change
// now and then. The run ends from the recorder, after the measured stretch.
std::string DriveScript() {
  std::string s =
      "1.0 click BtAccept\n"
      "3.0 click BtDrive\n"
      "4.0 click BtTrafficMode\n"
      "8.0 log bench: driving\n"
      "8.0 keydown UpArrow\n";
  for (int t = 14; t < 120; t += 6) {
    const char* key = (t / 6) % 2 ? "LeftArrow" : "RightArrow";
    s += std::to_string(t) + ".0 keydown " + key + "\n+0.25 keyup " + key + "\n";
  }
  return s + "180.0 quit\n";
}

struct Samples {
  std::vector<double> frame, work, swap, hud;
  double drawCalls = 0, triangles = 0, uiPixels = 0;
  int undrawn = 0;  // frames in the stretch that showed nothing new (not drawn)
  bool done = false;
};

// Times the drawn frames of the measured stretch: from one drawn frame's start to the
// next one's (what the player sees), the engine's own part of each (with the swap of the
// frame before it, which a frame now waits for just before it draws), and that swap.
class FrameRecorder : public engine::EngineSystem {
 public:
  FrameRecorder(engine::Engine& engine, Samples& out, double warmSeconds, double driveSeconds, int hudRepeats)
      : engine_(engine), out_(out), warmSeconds_(warmSeconds), driveSeconds_(driveSeconds), hudRepeats_(hudRepeats) {}
  int order() const override { return -1000000; }

  void OnFrameBegin() override {
    frameStart_ = Clock::now();
    UpdateStretch();
  }
  void OnFrameEnd() override {
    if (!recording_) return;
    if (!engine_.drewLastFrame()) {
      ++out_.undrawn;
      return;
    }
    if (lastDrawnStart_) out_.frame.push_back(Ms(frameStart_ - *lastDrawnStart_));
    lastDrawnStart_ = frameStart_;
    out_.work.push_back(Ms(Clock::now() - frameStart_));
    if (engine::Renderer* r = engine_.GetSystem<engine::Renderer>()) {
      if (r->Context()) out_.swap.push_back(r->Context()->LastSwapSeconds() * 1000.0);
      out_.drawCalls += r->LastFrameStats().drawCalls;
      out_.triangles += r->LastFrameStats().triangles;
      out_.uiPixels += r->Sprites().DrawnPixelsLastFrame();
      if (hudRepeats_ > 0 && r->Context()) out_.hud.push_back(ReplayHud(r->Sprites()));
    }
  }

 private:
  void UpdateStretch() {
    const double t = engine_.time().unscaledTime();
    if (!recording_ && !out_.done && CarReady()) {
      if (readyAt_ < 0) readyAt_ = t;
      if (t >= readyAt_ + warmSeconds_) {
        recording_ = true;
        startAt_ = t;
      }
    }
    if (recording_ && t >= startAt_ + driveSeconds_) {
      recording_ = false;
      out_.done = true;
      engine_.app().Quit();
    }
  }
  // The frame's quads queued and drawn again, as the overlay queued them.
  double ReplayHud(engine::SpriteBatch& batch) {
    const std::vector<engine::SpriteQuad> quads = batch.Quads();
    glFinish();
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < hudRepeats_; ++i) {
      batch.Begin(batch.ScreenSize());
      for (const engine::SpriteQuad& q : quads) {
        if (q.clip) batch.PushClipRect(*q.clip);
        batch.DrawQuad2D(q.corners, q.uvs, q.color, q.texture, q.order);
        if (q.clip) batch.PopClipRect();
      }
      batch.End();
    }
    glFinish();
    return Ms(Clock::now() - start) / hudRepeats_;
  }
  static bool CarReady() {
    tarmac::Manager_Drive* drive = tarmac::Manager_Drive::instance();
    return drive && drive->guiDrive.Get() && drive->guiDrive->isCarReady;
  }

  engine::Engine& engine_;
  Samples& out_;
  double warmSeconds_, driveSeconds_;
  int hudRepeats_;
  double readyAt_ = -1, startAt_ = 0;
  bool recording_ = false;
  Clock::time_point frameStart_;
  std::optional<Clock::time_point> lastDrawnStart_;
};

void PrintLine(const char* what, const std::vector<double>& v) {
  double sum = 0;
  for (double x : v) sum += x;
  std::printf("  %-22s mean %6.2f  p50 %6.2f  p95 %6.2f  p99 %6.2f  max %6.2f ms\n", what,
              v.empty() ? 0.0 : sum / v.size(), tarmac::Percentile(v, 0.5), tarmac::Percentile(v, 0.95),
              tarmac::Percentile(v, 0.99), v.empty() ? 0.0 : tarmac::Percentile(v, 1.0));
}

double LoadAverage() {
  double load = 0;
  std::ifstream("/proc/loadavg") >> load;
  return load;
}

}  // namespace

int main(int argc, char** argv) {
  double driveSeconds = 20;
  bool offscreen = false, occlusion = false, overlap = false;
  int fps = 0, hudRepeats = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--offscreen") == 0)
      offscreen = true;
    else if (std::strcmp(argv[i], "--occlusion") == 0)
      occlusion = true;
    else if (std::strcmp(argv[i], "--overlap") == 0)
      overlap = true;
    else if (std::strcmp(argv[i], "--hud") == 0 && i + 1 < argc)
      hudRepeats = std::atoi(argv[++i]);
    else if (std::strcmp(argv[i], "--fps") == 0 && i + 1 < argc)
      fps = std::atoi(argv[++i]);
    else
      driveSeconds = std::atof(argv[i]);
  }
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("tarmac-bench-window-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::filesystem::path script = dir / "drive.script";
  std::ofstream(script) << DriveScript();

  engine::LaunchOptions options;
  options.script = script.string();
  options.dataDir = (dir / "data").string();
  // Unpaced by default: the frame as fast as the game and the display allow; `--fps 60`
  // paces it as the game does by default.
  options.fps = fps;
  options.offscreen = offscreen;
  options.quiet = true;
  Samples samples;
  engine::GameHooks hooks;
  bool installed = true;
  hooks.install = [&](engine::Engine& engine, const engine::LaunchOptions& o) {
    installed = tarmac::InstallGame(engine, o);
    engine.AddSystem(std::make_unique<FrameRecorder>(engine, samples, 2.0, driveSeconds, hudRepeats));
    if (engine::Renderer* r = engine.GetSystem<engine::Renderer>()) {
      r->Pass().Occlusion().enabled = occlusion;
      if (r->Context()) r->Context()->overlapSwap = overlap;
    }
  };
  const double loadBefore = LoadAverage();
  int code = 0;
  {
    engine::GameRunner runner(std::move(options), std::move(hooks));
    code = runner.Run();
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  if (!installed || code != 0 || samples.frame.empty()) {
    std::fprintf(stderr, "bench_window_game: the drive was not measured (exit %d)\n", code);
    return 1;
  }
  double total = 0;
  for (double f : samples.frame) total += f;
  const double n = static_cast<double>(samples.work.size());
  std::printf("traffic mode, %s%s%s, 1280x720, LP_NUM_THREADS=%s: %zu frames over %.1f s\n",
              offscreen ? "offscreen" : "window", occlusion ? ", occlusion culling" : "",
              overlap ? ", swap overlapped" : "", std::getenv("LP_NUM_THREADS") ? std::getenv("LP_NUM_THREADS") : "-",
              samples.frame.size(), total / 1000.0);
  std::printf("  fps %.1f (p50 %.1f)\n", 1000.0 * static_cast<double>(samples.frame.size()) / total,
              1000.0 / tarmac::Percentile(samples.frame, 0.5));
  PrintLine("frame", samples.frame);
  // A frame past a 60 Hz refresh and a little is one the player sees twice as long.
  const double late = std::count_if(samples.frame.begin(), samples.frame.end(), [](double f) { return f > 17.5; });
  std::printf("  frames over 17.5 ms: %.0f (%.1f %%)\n", late, 100.0 * late / static_cast<double>(samples.frame.size()));
  PrintLine("engine tick", samples.work);
  if (samples.undrawn) std::printf("  %d frames not drawn (nothing new to show)\n", samples.undrawn);
  PrintLine("inside the swap", samples.swap);
  std::printf("  draw calls %.1f, triangles %.0f, UI pixels %.0f a frame\n", samples.drawCalls / n,
              samples.triangles / n, samples.uiPixels / n);
  if (!samples.hud.empty()) PrintLine("HUD drawn alone", samples.hud);
  std::printf("  load average %.2f before, %.2f after\n", loadBefore, LoadAverage());
  return 0;
}
