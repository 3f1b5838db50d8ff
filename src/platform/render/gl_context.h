#pragma once
#include <memory>
#include <string>

#include "platform/core/math.h"

struct SDL_Window;

namespace engine {

enum class GlApi {
  Auto,     // desktop 3.3 core first, then ES 3.0
  Desktop,  // OpenGL 3.3 core
  Es,       // OpenGL ES 3.0
};

struct WindowOptions {
  std::string title = "Tarmac";
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool resizable = true;
  // Only honoured with a real display: the offscreen driver has nothing to sync to.
  bool vsync = true;
  bool hidden = false;
  GlApi api = GlApi::Auto;
};

// A window and its GL context, made together because SDL needs the GL attributes
// before the window exists. Function pointers come from libepoxy, which resolves
// them per context, so the same build runs on desktop GL, ES and EGL offscreen.
class GlContext {
 public:
  // Null (with the reason logged) when no window or context can be had.
  // Expects SDL's video subsystem to be initialised.
  static std::unique_ptr<GlContext> Create(const WindowOptions& options);
  ~GlContext();
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;

  SDL_Window* Window() const { return window_; }
  bool IsEs() const { return es_; }
  // Goes in front of every shader source: the version line, and precision for ES.
  const std::string& ShaderPrelude() const { return prelude_; }
  const std::string& RendererName() const { return renderer_; }
  const std::string& VersionString() const { return version_; }

  bool SetVsync(bool on);
  void MakeCurrent();
  void Swap();
  // Ends a frame without waiting for it: its commands go to the GL now (a software
  // rasteriser starts on them) and the swap is left for `SwapQueued`, so the next
  // frame's update runs while the pixels are being made. A second call before the swap
  // swaps the frame queued first.
  void QueueSwap();
  // Carries out the swap `QueueSwap` left; nothing when none is waiting.
  void SwapQueued();
  bool swapQueued() const { return swapQueued_; }
  // On: the window's Present queues the swap instead of waiting in it; the renderer
  // carries it out when the next frame starts drawing, or at the end of a frame that
  // draws nothing. The next frame's update then runs while the rasteriser works. Off by
  // default: on the shared 15-core test machine it gained nothing (docs/rendering.md).
  bool overlapSwap = false;
  // Wall seconds the last Swap took, the wait for the frame before it included: with a
  // software rasteriser that is where the main thread waits for the pixels.
  double LastSwapSeconds() const { return lastSwapSeconds_; }
  // Size of the back buffer in pixels (differs from the window size on high-DPI screens).
  glm::ivec2 DrawableSize() const;

  static std::string PreludeFor(bool es);

  // Changes with each context made and is 0 while none is alive. GL objects remember
  // the generation they were made in: a stale name is never deleted or drawn.
  static unsigned LiveGeneration();

 private:
  GlContext() = default;
  bool TryCreate(const WindowOptions& options, bool es);

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  // The last presented frame's fence (a GLsync): the next Swap waits for it.
  void* frameFence_ = nullptr;
  double lastSwapSeconds_ = 0;
  bool swapQueued_ = false;
  bool es_ = false;
  std::string prelude_;
  std::string renderer_;
  std::string version_;
};

}  // namespace engine
