#include <SDL.h>

#include <memory>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/sdl_input_bridge.h"
#include "platform/render/renderer.h"
#include "platform/render/sdl_window.h"
#include "platform/runtime/runner_backend.h"
#include "platform/ui/ui_system.h"

namespace engine {

namespace {

// SDL window (or SDL's offscreen driver) with GL, the renderer and the input bridge.
class WindowBackend : public RunnerBackend {
 public:
  ~WindowBackend() override {
    bridge_.reset();
    window_.reset();
  }

  bool Init(Engine& engine, Input& input, const LaunchOptions& o) override {
    offscreen_ = o.offscreen;
    if (o.offscreen) SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowOptions w;
    w.width = o.width;
    w.height = o.height;
    w.fullscreen = o.fullscreen;
    w.vsync = !o.offscreen;
    if (o.gles) w.api = GlApi::Es;
    window_ = std::make_unique<SdlWindow>();
    if (!window_->Open(w)) return false;
    // The game's next update overlaps the rasteriser's work on the frame just drawn.
    window_->Context()->overlapSwap = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    offscreen_ = offscreen_ || (driver && std::string(driver) == "offscreen");
    window_->InstallRenderer(engine);
    // The UI atlas is painted on a worker while the start scene loads.
    UISystem::Install(engine).Prewarm();
    bridge_ = std::make_unique<SdlInputBridge>(input);
    bridge_->OpenDevices();
    window_->sdlEvent.Add([this, &engine](const SDL_Event& e) {
      bridge_->HandleEvent(e);
      PhoneEventRouter::ApplyLifecycle(e, engine.app());
    }, this);
    glm::ivec2 size = window_->DrawableSize();
    input.SetScreenSize(size.x, size.y);
    return true;
  }

  bool PollEvents(Engine& engine, Input& input) override {
    window_->PollEvents(engine);
    glm::ivec2 size = window_->DrawableSize();
    input.SetScreenSize(size.x, size.y);
    return !engine.app().quitRequested();
  }

  void Present() override { window_->Present(); }

  // Into SDL's own queue: the next poll hands it out like the phone's events.
  void DeliverSdlEvent(const SDL_Event& event) override {
    SDL_Event copy = event;
    if (SDL_PushEvent(&copy) < 0) Log::Warning(std::string("Script: SDL event not queued: ") + SDL_GetError());
  }

  bool Screenshot(const std::string& file) override {
    window_->RequestScreenshot(file);
    return true;
  }

  // Offscreen runs are for screenshots and tests: fixed frames, like headless.
  bool realTime() const override { return !offscreen_; }
  const char* name() const override { return offscreen_ ? "offscreen" : "window"; }

 private:
  std::unique_ptr<SdlWindow> window_;
  std::unique_ptr<SdlInputBridge> bridge_;
  bool offscreen_ = false;
};

}  // namespace

std::unique_ptr<RunnerBackend> MakeWindowBackend() { return std::make_unique<WindowBackend>(); }

}  // namespace engine
