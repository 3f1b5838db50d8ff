/*
 * Runs the window's life: starts SDL video, creates the GL context, then loops over events, engine
 * tick and present until the application quits or a limit is reached. Screenshot paths queue up
 * during a frame and are served when it is presented. Open has to succeed before there is a
 * context to draw into or swap.
 */
#include "platform/render/sdl_window.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/renderer.h"
#include "platform/render/screenshot.h"

namespace engine {

SdlWindow::~SdlWindow() {
  // The context goes first, while the SDL video subsystem it depends on is still running.
  context_.reset();
  if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool SdlWindow::Open(const WindowOptions& options) {
  // With no display and no driver named, SDL complains before falling back; go
  // straight to the EGL offscreen driver instead (the CI path).
  if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error(std::string("Window: SDL video failed: ") + SDL_GetError());
    return false;
  }
  // Set before the context is created, so the destructor shuts SDL down even when that creation
  // fails.
  sdlStarted_ = true;
  context_ = GlContext::Create(options);
  return context_ != nullptr;
}

glm::ivec2 SdlWindow::DrawableSize() const { return context_ ? context_->DrawableSize() : glm::ivec2(0); }

Renderer* SdlWindow::InstallRenderer(Engine& engine) {
  // The renderer gets a plain pointer; the window keeps ownership of the context.
  return engine.AddSystem(std::make_unique<Renderer>(engine, context_.get()));
}

void SdlWindow::PollEvents(Engine& engine) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    sdlEvent.Raise(e);
    switch (e.type) {
      case SDL_QUIT:
        engine.app().Quit();
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        engine.app().SetPaused(true);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        engine.app().SetPaused(false);
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) engine.app().SetFocus(true);
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) engine.app().SetFocus(false);
        break;
      default:
        break;
    }
  }
}

void SdlWindow::Present() {
  if (!context_) return;
  // Must come before the swap, after which the back buffer's contents are undefined. One read
  // serves every queued path, and the queue is emptied even if a write fails.
  if (!pendingScreenshots_.empty()) {
    glm::ivec2 size = context_->DrawableSize();
    Image img = Screenshot::ReadBackBuffer(size.x, size.y);
    for (const std::string& path : pendingScreenshots_) Screenshot::WritePng(img, path);
    pendingScreenshots_.clear();
  }
  if (context_->overlapSwap)
    context_->QueueSwap();
  else
    context_->Swap();
}

long SdlWindow::Run(Engine& engine, const RunOptions& options) {
  using Clock = std::chrono::steady_clock;
  std::vector<bool> taken(options.screenshots.size(), false);
  auto last = Clock::now();
  long frames = 0;
  while (!engine.app().quitRequested()) {
    // Limits are tested before a frame starts, so maxFrames = 0 runs none.
    if (options.maxFrames >= 0 && frames >= options.maxFrames) break;
    if (options.maxSeconds >= 0 && engine.time().time() >= options.maxSeconds) break;
    PollEvents(engine);
    auto now = Clock::now();
    double dt = std::chrono::duration<double>(now - last).count();
    last = now;
    engine.Tick(dt);
    // Requests made here are written by the Present just below. A long frame can pass several
    // times at once: with shots at 1.0 and 1.2, a jump from 0.9 to 1.3 saves the same picture
    // under both paths.
    for (size_t i = 0; i < options.screenshots.size(); ++i)
      if (!taken[i] && engine.time().time() >= options.screenshots[i].first) {
        RequestScreenshot(options.screenshots[i].second);
        taken[i] = true;
      }
    Present();
    ++frames;
  }
  return frames;
}

}  // namespace engine
