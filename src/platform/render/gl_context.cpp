#include "platform/render/gl_context.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

#include "platform/core/log.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"

namespace engine {

namespace {

// TARMAC_GL=es forces the ES 3.0 context (the phone's) on desktop, TARMAC_GL=gl the 3.3
// core one; anything else leaves the choice to the caller.
GlApi ApiFromEnvironment() {
  const char* v = std::getenv("TARMAC_GL");
  if (v && std::strcmp(v, "es") == 0) return GlApi::Es;
  if (v && std::strcmp(v, "gl") == 0) return GlApi::Desktop;
  return GlApi::Auto;
}

unsigned g_nextGeneration = 0;
unsigned g_liveGeneration = 0;

}  // namespace

unsigned GlContext::LiveGeneration() { return g_liveGeneration; }

std::string GlContext::PreludeFor(bool es) {
  if (es) return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision mediump sampler2D;\n";
  return "#version 330 core\n";
}

std::unique_ptr<GlContext> GlContext::Create(const WindowOptions& options) {
  std::unique_ptr<GlContext> ctx(new GlContext());
  GlApi api = options.api;
#ifdef __ANDROID__
  api = GlApi::Es;
#endif
  if (api == GlApi::Auto) api = ApiFromEnvironment();
  if (api != GlApi::Es && ctx->TryCreate(options, false)) return ctx;
  if (api != GlApi::Desktop && ctx->TryCreate(options, true)) return ctx;
  Log::Error(std::string("GL: no context could be created: ") + SDL_GetError());
  return nullptr;
}

bool GlContext::TryCreate(const WindowOptions& options, bool es) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                             options.height, flags);
  if (!window_) {
    Log::Warning(std::string("GL: window creation failed: ") + SDL_GetError());
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    Log::Warning(std::string(es ? "GL: no ES 3.0 context: " : "GL: no 3.3 core context: ") + SDL_GetError());
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  es_ = es;
  prelude_ = PreludeFor(es);
  const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  renderer_ = r ? r : "";
  version_ = v ? v : "";

  const char* driver = SDL_GetCurrentVideoDriver();
  bool realDisplay = driver && std::strcmp(driver, "offscreen") != 0;
  SetVsync(options.vsync && realDisplay);
  g_liveGeneration = ++g_nextGeneration;
  return true;
}

GlContext::~GlContext() {
  // Geometry and pixels kept in GL only come back to the CPU, for the next context.
  if (context_ && g_liveGeneration != 0) {
    Mesh::FetchAllCpuCopies();
    Texture::FetchAllCpuCopies();
  }
  if (context_ && frameFence_) glDeleteSync(static_cast<GLsync>(frameFence_));
  if (context_) g_liveGeneration = 0;
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
}

bool GlContext::SetVsync(bool on) {
  // Adaptive vsync first: a late frame tears once instead of halving the rate.
  if (on && SDL_GL_SetSwapInterval(-1) == 0) return true;
  return SDL_GL_SetSwapInterval(on ? 1 : 0) == 0;
}

void GlContext::MakeCurrent() { SDL_GL_MakeCurrent(window_, context_); }

void GlContext::Swap() {
  const auto start = std::chrono::steady_clock::now();
  SDL_GL_SwapWindow(window_);
  // At most one frame in flight behind the one being built. Without a display (the
  // offscreen driver) a swap does not wait for anything, and a software rasteriser
  // would queue frame after frame, each holding its buffers: gigabytes within seconds.
  if (frameFence_) {
    auto fence = static_cast<GLsync>(frameFence_);
    constexpr GLuint64 ONE_SECOND_NS = 1000000000ull;
    glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, ONE_SECOND_NS);
    glDeleteSync(fence);
  }
  frameFence_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  lastSwapSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void GlContext::QueueSwap() {
  SwapQueued();
  glFlush();
  swapQueued_ = true;
}

void GlContext::SwapQueued() {
  if (!swapQueued_) return;
  swapQueued_ = false;
  Swap();
}

glm::ivec2 GlContext::DrawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

}  // namespace engine
