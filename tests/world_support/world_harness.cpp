/*
 * Runs a whole engine inside a test process and drives it frame by frame at a fixed step. The
 * constructor opens the optional window, registers component types, adds physics and creates a
 * camera that outlives scene changes. Everything after that advances through engine ticks: loading
 * a scene keeps stepping until the content is there, and a screenshot takes one more frame.
 * Without a working window the same calls still run, but nothing is presented and the render
 * figures read zero.
 */
#include "world_support/world_harness.h"

#include <chrono>
#include <cstdlib>

#include "world/register_world_components.h"
#include "world/world_generator.h"
#include "world/zone_stand_in_generator.h"
#include "platform/physics/physics_components.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/render_components.h"
#include "platform/render/renderer.h"
#include "platform/render/screenshot.h"
#include "platform/render/sdl_window.h"
#include "platform/traffic/traffic_components.h"
#include "platform/vehicle/vehicle_components.h"

namespace tarmac {

using engine::GameObject;
using engine::Vec3;

WorldHarness::WorldHarness(Options options) {
  engine::Log::SetConsoleEnabled(false);
  if (options.window) {
    // The last argument 0 keeps a driver already set in the environment. It has to be set before
    // the window is opened below.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::WindowOptions w;
    w.width = options.width;
    w.height = options.height;
    w.hidden = true;
    w.vsync = false;
    window_ = std::make_unique<engine::SdlWindow>();
    // window_ stays non-null after a failed open, which is why later code tests ok_ along with it.
    if (!window_->Open(w)) ok_ = false;
  }
  engine::EngineOptions eo;
  eo.workerThreads = options.workerThreads;
  engine_ = std::make_unique<engine::Engine>(eo);
  if (options.registerTypes) {
    options.registerTypes(engine_->registry());
  } else {
    engine::RegisterRenderComponents(engine_->registry());
    engine::RegisterPhysicsComponents(engine_->registry());
    engine::RegisterTrafficComponents(engine_->registry());
    engine::RegisterVehicleComponents(engine_->registry());
  }
  // A registerTypes callback may have registered the world's types itself; finding CityGenerator
  // is taken as the sign that it did, so they aren't registered twice.
  if (!engine_->registry().Find("CityGenerator")) RegisterWorldComponents(engine_->registry());
  engine_->AddSystem(std::make_unique<engine::PhysicsWorld>(*engine_));
  if (window_ && ok_) renderer_ = window_->InstallRenderer(*engine_);
  camera_ = engine_->CreateGameObject("Main Camera");
  camera_->SetTag(engine::Camera::MAIN_CAMERA_TAG);
  auto* cam = camera_->AddComponent<engine::Camera>();
  // As far as the world's fog lets anything be seen.
  cam->farClipPlane = 400;
  engine_->DontDestroyOnLoad(camera_);
}

WorldHarness::~WorldHarness() {
  // The engine goes before the window, because the window installed the renderer the engine uses.
  engine_->Shutdown();
  engine_.reset();
  window_.reset();
  engine::Log::SetConsoleEnabled(true);
}

void WorldHarness::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    engine_->Tick(FRAME);
    if (window_ && ok_) window_->Present();
  }
}

// Adding 0.5 rounds to the nearest frame, so a quotient of 59.999 still gives 60 steps. Less than
// half a frame gives none.
void WorldHarness::StepSeconds(double seconds) { Step(int(seconds / FRAME + 0.5)); }

bool WorldHarness::LoadScene(int buildIndex, double timeoutSeconds) {
  auto op = engine_->scenes().LoadSceneAsync(buildIndex, engine::LoadSceneMode::Additive);
  if (!op) return false;
  auto start = std::chrono::steady_clock::now();
  for (;;) {
    Step();
    // Both conditions are needed, since generators can still be working once the scene itself has
    // loaded.
    if (op->isDone() && !WorldGenerator::IsGenerating(*engine_)) {
      // As the zone streaming does once a zone is in: its stand-in goes away.
      std::string path = engine_->scenes().ScenePathByBuildIndex(buildIndex);
      for (ZoneStandInGenerator* lod : engine_->FindObjectsOfType<ZoneStandInGenerator>())
        if (lod->params.zoneScene == path) lod->gameObject()->SetActive(false);
      return true;
    }
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Tested after a step, so at least one frame runs even with a timeout of zero. Giving up does
    // not cancel the load.
    if (s > timeoutSeconds * TimeoutScale()) return false;
  }
}

double WorldHarness::TimeoutScale() {
  // Under user-mode emulation (the arm64 tests, scripts/build_arm64.sh) generating a zone
  // takes many times the wall time it takes natively.
  const char* v = std::getenv("TARMAC_TEST_TIMEOUT_SCALE");
  // atof returns 0 for text that isn't a number, and the next line turns zero or a negative value
  // into 1. A scale of 2.5 makes a 30 s limit 75 s.
  const double scale = v ? std::atof(v) : 1.0;
  return scale > 0 ? scale : 1.0;
}

void WorldHarness::SetCamera(Vec3 position, Vec3 euler) {
  // Detaches the camera from any car PutCameraAt left it on, so that the pose below is in world
  // space.
  camera_->transform().SetParent(nullptr, true);
  camera_->transform().SetPositionAndRotation(position, engine::EulerToQuat(euler));
}

GameObject* WorldHarness::SpawnCar(const std::string& templatePath, Vec3 position, float yawDeg) {
  return engine_->Instantiate(engine::TemplateRef{templatePath}, position, engine::EulerToQuat({0, yawDeg, 0}));
}

bool WorldHarness::PutCameraAt(GameObject& car, const std::string& anchor) {
  engine::Transform* a = car.transform().Find("CameraPositions/" + anchor);
  // With no such anchor the camera stays where it was.
  if (!a) return false;
  camera_->transform().SetParent(a, false);
  camera_->transform().SetLocalPosition(Vec3(0));
  camera_->transform().SetLocalRotation(engine::Quat(1, 0, 0, 0));
  return true;
}

bool WorldHarness::Screenshot(const std::string& path) {
  if (!window_ || !ok_) return false;
  // The request comes before the tick and present so that this frame can serve it. Each screenshot
  // therefore also advances the game by one frame.
  window_->RequestScreenshot(path);
  engine_->Tick(FRAME);
  window_->Present();
  return true;
}

size_t WorldHarness::RendererCount() const { return renderer_ ? renderer_->Renderers().size() : 0; }
int WorldHarness::DrawCalls() const { return renderer_ ? renderer_->LastFrameStats().drawCalls : 0; }
long long WorldHarness::Triangles() const { return renderer_ ? renderer_->LastFrameStats().triangles : 0; }

}  // namespace tarmac
