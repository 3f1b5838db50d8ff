#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/event.h"
#include "platform/render/font.h"
#include "platform/render/scene_pass.h"
#include "platform/render/sprite_batch.h"

namespace engine {

class Engine;
class GlContext;
class MeshRenderer;
class Camera;
class Light;
class RenderSettings;

// The render step of the frame (after LateUpdate): every enabled camera in order of
// depth draws the enabled renderers on its layers that survive frustum culling, then
// the UI draws on top through `overlay`. Components find it through the engine and
// sign in while they are enabled; with no Renderer in the engine they do nothing.
// Built without a GL context it keeps its lists and answers questions (screen size,
// culling) but draws nothing.
class Renderer : public EngineSystem {
 public:
  static constexpr int ORDER = 1000;

  Renderer(Engine& engine, GlContext* context);
  ~Renderer() override;

  int order() const override { return ORDER; }
  void OnRender() override;
  void OnFrameEnd() override;

  bool HasGl() const { return pass_.Ready(); }
  // The window's context; null for a renderer without GL.
  GlContext* Context() const { return context_; }
  // Builds every shader variant at once (normally each is built on first use).
  bool BuildAllShaders() { return pass_.Ready() && pass_.BuildAllVariants(); }
  // Back-buffer size in pixels (or the size set for a run without GL).
  glm::ivec2 ScreenSize() const;
  void SetScreenSize(glm::ivec2 size) { fallbackSize_ = size; }

  // The UI's 2D batch; it is begun at screen size before `overlay` is raised and drawn after.
  SpriteBatch& Sprites() { return sprites_; }
  Event<SpriteBatch&> overlay;
  // DejaVu Sans with every Latin-1 glyph, baked on first use.
  std::shared_ptr<Font> DefaultFont();

  // Sun shadows; off by default on software rasterisers (see the constructor).
  bool shadowsEnabled = true;
  // Ambient, fog and sky from the RenderSettings enabled last, the sun from the first Light.
  RenderEnvironment Environment() const;
  // What `camera` would draw this frame, culled.
  std::vector<DrawItem> CollectVisible(const Camera& camera, const CameraProjection& view,
                                       const RenderEnvironment& env) const;
  // The same into `out` (cleared first), whose storage the frames reuse.
  void CollectVisible(const Camera& camera, const CameraProjection& view, const RenderEnvironment& env,
                      std::vector<DrawItem>& out) const;
  const RenderStats& LastFrameStats() const { return stats_; }
  // The GL side of the views, for tuning switches (ScenePass::clearFreeFrames).
  ScenePass& Pass() { return pass_; }
  // Fenced per-piece timing of each frame, for finding what a view costs (slows the frame).
  PassProfiler& Profiler() { return pass_.Profiler(); }
  const std::vector<MeshRenderer*>& Renderers() const { return renderers_; }
  const std::vector<Camera*>& Cameras() const { return cameras_; }

  void Register(MeshRenderer* r);
  void Unregister(MeshRenderer* r);
  void Register(Camera* c);
  void Unregister(Camera* c);
  void Register(Light* l);
  void Unregister(Light* l);
  void Register(RenderSettings* s);
  void Unregister(RenderSettings* s);

 private:
  template <typename T>
  static void Add(std::vector<T*>& list, T* item);
  template <typename T>
  static void Remove(std::vector<T*>& list, T* item);
  void SignInExisting();
  Light* Sun() const;
  void RenderCamera(Camera& camera, const RenderEnvironment& env, glm::ivec2 screen, glm::ivec2 hiddenRows);

  Engine& engine_;
  GlContext* context_;
  ScenePass pass_;
  SpriteBatch sprites_;
  std::shared_ptr<Font> font_;
  glm::ivec2 fallbackSize_{1280, 720};
  std::vector<MeshRenderer*> renderers_;
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  std::vector<RenderSettings*> settings_;
  unsigned long settingsSequence_ = 0;  // sign-in order of settings and lights
  std::vector<DrawItem> items_, casters_;
  RenderStats stats_;
};

}  // namespace engine
