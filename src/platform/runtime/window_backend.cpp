#include <SDL.h>
#include <epoxy/gl.h>

#include <cmath>
#include <cstdlib>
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

// Sets an environment variable for the life of the object, when it is not set already,
// and takes it away again: child processes (the browser for a link) never see it.
class UnsetVariableFill {
 public:
  UnsetVariableFill(const char* name, const char* value) : name_(name), filled_(!SDL_getenv(name)) {
    if (filled_) SDL_setenv(name, value, 1);
  }
  ~UnsetVariableFill() {
    if (filled_) unsetenv(name_);
  }
  UnsetVariableFill(const UnsetVariableFill&) = delete;
  UnsetVariableFill& operator=(const UnsetVariableFill&) = delete;

 private:
  const char* name_;
  bool filled_;
};

// Opens the window without two start-up costs that serve no one: the game takes no text,
// so X's input method need not read the locale's compose table (half a megabyte, about
// 25 ms); and with no session bus to talk to, D-Bus would try to start one (a search of
// PATH for dbus-launch) for an input method and a screensaver call the game does without.
bool OpenWindow(SdlWindow& window, const WindowOptions& options) {
  UnsetVariableFill compose("XCOMPOSEFILE", "/dev/null");
  UnsetVariableFill bus("DBUS_SESSION_BUS_ADDRESS", "disabled:");
  return window.Open(options);
}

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
    if (!OpenWindow(*window_, w)) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    offscreen_ = offscreen_ || (driver && std::string(driver) == "offscreen");
    // The player sees the window filled at once; the renderer, the UI and the first
    // scene are made behind this frame.
    if (!offscreen_) PresentPlainFrame();
    window_->InstallRenderer(engine);
    // The UI atlas is painted on a worker while the start scene loads.
    UISystem::Install(engine).Prewarm();
    bridge_ = std::make_unique<SdlInputBridge>(input);
    bridge_->OpenDevices();
    window_->sdlEvent.Add([this, &engine](const SDL_Event& e) {
      engine.activity().Changed();  // input, a window exposed or resized, a worker's hand-over
      bridge_->HandleEvent(e);
      PhoneEventRouter::ApplyLifecycle(e, engine.app());
    }, this);
    // A worker that hands the main thread something wakes a loop asleep on a still screen.
    const Uint32 wakeEvent = SDL_RegisterEvents(1);
    if (wakeEvent != static_cast<Uint32>(-1)) {
      engine.mainThread().SetWakeHook([wakeEvent] {
        SDL_Event e{};
        e.type = wakeEvent;
        SDL_PushEvent(&e);
      });
    }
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
  void FinishPresent() override { window_->Context()->SwapQueued(); }

  void WaitForEvents(double seconds) override {
    FinishPresent();  // a still screen shows its last frame while it sleeps
    const int ms = static_cast<int>(std::ceil(seconds * 1000.0));
    if (ms > 0) SDL_WaitEventTimeout(nullptr, ms);
  }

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
  void PresentPlainFrame() {
    const glm::ivec2 size = window_->DrawableSize();
    glViewport(0, 0, size.x, size.y);
    glClearColor(firstFrameColor.x, firstFrameColor.y, firstFrameColor.z, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    window_->Present();
  }

  std::unique_ptr<SdlWindow> window_;
  std::unique_ptr<SdlInputBridge> bridge_;
  bool offscreen_ = false;
};

}  // namespace

std::unique_ptr<RunnerBackend> MakeWindowBackend() { return std::make_unique<WindowBackend>(); }

}  // namespace engine
