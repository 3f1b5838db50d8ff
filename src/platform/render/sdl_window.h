#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/event.h"
#include "platform/render/gl_context.h"

union SDL_Event;

namespace engine {

class Engine;
class Renderer;

struct RunOptions {
  long maxFrames = -1;      // stop after this many frames (-1: no limit)
  double maxSeconds = -1;   // stop after this much game time (-1: no limit)
  // Screenshots taken at the first frame whose game time reaches the given second.
  std::vector<std::pair<double, std::string>> screenshots;
};

// The SDL backend: the window and its GL context, the event pump and the frame loop
// (poll events, tick the engine, present). Input handling belongs to the input module,
// which listens to `sdlEvent`; the window itself only reacts to quit, focus, pause and
// resize.
class SdlWindow {
 public:
  SdlWindow() = default;
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // False (logged) when SDL video or a GL context cannot be had. Picks the offscreen
  // driver when no display is set and no driver was asked for.
  bool Open(const WindowOptions& options);
  bool IsOpen() const { return context_ != nullptr; }
  GlContext* Context() const { return context_.get(); }
  glm::ivec2 DrawableSize() const;

  // Adds a Renderer drawing into this window to `engine`.
  Renderer* InstallRenderer(Engine& engine);

  // Every SDL event, before the window looks at it.
  Event<const SDL_Event&> sdlEvent;
  // Pumps the queue; reports quit, focus and pause to `engine`'s application.
  void PollEvents(Engine& engine);

  void RequestScreenshot(std::string path) { pendingScreenshots_.push_back(std::move(path)); }
  // Writes pending screenshots from the back buffer, then swaps (or queues the swap:
  // GlContext::overlapSwap).
  void Present();

  // Frame loop until the game quits or a limit in `options` is reached; returns the frames run.
  long Run(Engine& engine, const RunOptions& options = {});

 private:
  std::unique_ptr<GlContext> context_;
  std::vector<std::string> pendingScreenshots_;
  bool sdlStarted_ = false;
};

}  // namespace engine
