#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace engine {
class Renderer;
class SdlWindow;
}  // namespace engine

namespace tarmac {

// An engine with physics (and, when asked, an offscreen window with a renderer) that
// loads world scenes of the build list additively and waits until their generated
// content is in place. Used by the world's end-to-end tests, its benchmarks and the
// screenshot tool.
class WorldHarness {
 public:
  struct Options {
    bool window = false;
    int width = 1280;
    int height = 720;
    int workerThreads = 2;
    // Registers the component types the scenes name; the platform's and the world's
    // when empty.
    std::function<void(engine::ComponentRegistry&)> registerTypes;
  };
  static constexpr double FRAME = 1.0 / 60.0;

  explicit WorldHarness(Options options);
  ~WorldHarness();

  // False when a window was asked for and no GL context could be had.
  bool ok() const { return ok_; }
  engine::Engine& engine() { return *engine_; }
  engine::LogCapture& log() { return log_; }
  int ErrorCount() const { return log_.Count(engine::LogLevel::Error); }

  // Loads a scene of the build list additively and steps until its load has completed
  // and its generators are done (or `timeoutSeconds` of wall time have passed). A zone's
  // stand-in is then hidden, as the zone streaming does.
  bool LoadScene(int buildIndex, double timeoutSeconds = 30);
  // TARMAC_TEST_TIMEOUT_SCALE (default 1) stretches the wall-clock limits of slow runs.
  static double TimeoutScale();
  void Step(int frames = 1);
  // Steps `seconds` of game time.
  void StepSeconds(double seconds);

  void SetCamera(engine::Vec3 position, engine::Vec3 euler);
  engine::GameObject* camera() const { return camera_; }
  engine::GameObject* SpawnCar(const std::string& templatePath, engine::Vec3 position, float yawDeg);
  // Moves the camera to the car's "CameraPositions/<anchor>" child and parents it there.
  bool PutCameraAt(engine::GameObject& car, const std::string& anchor);

  bool Screenshot(const std::string& path);
  size_t RendererCount() const;
  int DrawCalls() const;
  long long Triangles() const;
  engine::Renderer* renderer() const { return renderer_; }

 private:
  engine::LogCapture log_;
  std::unique_ptr<engine::SdlWindow> window_;
  std::unique_ptr<engine::Engine> engine_;
  engine::Renderer* renderer_ = nullptr;
  engine::GameObject* camera_ = nullptr;
  bool ok_ = true;
};

}  // namespace tarmac
