#include "platform/render/renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/core/engine.h"
#include "platform/core/freed_memory.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/gl_context.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"

namespace engine {

Renderer::Renderer(Engine& engine, GlContext* context) : engine_(engine), context_(context) {
  if (context_) {
    const std::string dir = engine_.AssetPath("shaders");
    if (!pass_.Init(context_->ShaderPrelude(), dir) || !sprites_.InitGl(context_->ShaderPrelude(), dir))
      Log::Error("Renderer: shaders failed to build; nothing will be drawn");
    else
      Log::Info("Renderer: " + context_->RendererName() + ", " + context_->VersionString());
    // On a software rasteriser the shadow pass costs about half a frame more than the
    // 60 fps budget leaves; the sun still shades every face.
    const std::string& name = context_->RendererName();
    if (name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
        name.find("SwiftShader") != std::string::npos) {
      shadowsEnabled = false;
      // Measured in a window at two rasteriser threads: 3 000 triangles a hand-over
      // beat 1 500, 2 000 and 5 000; a flush after every draw costs the main thread more
      // than it gains.
      pass_.flushTriangles = 3000;
      Log::Info("Renderer: software rasteriser, sun shadows off, the frame handed over in parts");
    }
  }
  // A developer's switch for benchmarks that do not know the profiler: the totals go to
  // standard error when the renderer goes.
  if (std::getenv("TARMAC_RENDER_PROFILE")) pass_.Profiler().enabled = true;
  SignInExisting();
}

Renderer::~Renderer() {
  if (std::getenv("TARMAC_RENDER_PROFILE") && pass_.Profiler().Frames() > 0)
    std::fprintf(stderr, "render profile:\n%s", pass_.Profiler().Report().c_str());
  // Components outlive us when the system is removed early: take them off our lists.
  for (auto* r : renderers_) r->renderSlot_ = -1;
  for (auto* c : cameras_) c->renderSlot_ = -1;
  for (auto* l : lights_) l->renderSlot_ = -1;
  for (auto* s : settings_) s->renderSlot_ = -1;
}

void Renderer::SignInExisting() {
  // Components enabled before the renderer existed.
  for (auto* r : engine_.FindObjectsOfType<MeshRenderer>())
    if (r->isActiveAndEnabled()) Register(r);
  for (auto* c : engine_.FindObjectsOfType<Camera>())
    if (c->isActiveAndEnabled()) Register(c);
  for (auto* l : engine_.FindObjectsOfType<Light>())
    if (l->isActiveAndEnabled()) Register(l);
  for (auto* s : engine_.FindObjectsOfType<RenderSettings>())
    if (s->isActiveAndEnabled()) Register(s);
}

// Lists with each member knowing its slot: sign-in and sign-out are O(1).
template <typename T>
void Renderer::Add(std::vector<T*>& list, T* item) {
  if (item->renderSlot_ >= 0) return;
  item->renderSlot_ = static_cast<int>(list.size());
  list.push_back(item);
}

template <typename T>
void Renderer::Remove(std::vector<T*>& list, T* item) {
  int slot = item->renderSlot_;
  if (slot < 0 || slot >= static_cast<int>(list.size()) || list[slot] != item) return;
  list[slot] = list.back();
  list[slot]->renderSlot_ = slot;
  list.pop_back();
  item->renderSlot_ = -1;
}

void Renderer::Register(MeshRenderer* r) { Add(renderers_, r); }
void Renderer::Unregister(MeshRenderer* r) { Remove(renderers_, r); }
void Renderer::Register(Camera* c) { Add(cameras_, c); }
void Renderer::Unregister(Camera* c) { Remove(cameras_, c); }
void Renderer::Register(Light* l) {
  if (l->renderSlot_ >= 0) return;
  l->enableSequence_ = ++settingsSequence_;
  Add(lights_, l);
}
void Renderer::Unregister(Light* l) { Remove(lights_, l); }
void Renderer::Unregister(RenderSettings* s) { Remove(settings_, s); }

void Renderer::Register(RenderSettings* s) {
  if (s->renderSlot_ >= 0) return;
  s->enableSequence_ = ++settingsSequence_;
  Add(settings_, s);
}

glm::ivec2 Renderer::ScreenSize() const {
  if (context_) return context_->DrawableSize();
  return fallbackSize_;
}

std::shared_ptr<Font> Renderer::DefaultFont() {
  if (!font_) font_ = Font::Load();
  return font_;
}

Light* Renderer::Sun() const {
  Light* sun = nullptr;
  for (Light* l : lights_)
    if (!sun || l->enableSequence_ < sun->enableSequence_) sun = l;  // the one lit longest
  return sun;
}

RenderEnvironment Renderer::Environment() const {
  RenderEnvironment env;
  const RenderSettings* latest = nullptr;
  for (const RenderSettings* s : settings_)
    if (!latest || s->enableSequence_ > latest->enableSequence_) latest = s;
  if (latest) latest->ApplyTo(env);
  if (Light* sun = Sun()) {
    env.sunDirection = sun->DirectionToLight();
    env.sunColor = sun->color;
    env.sunIntensity = sun->intensity;
    env.shadows = sun->shadows != LightShadows::None;
    env.shadowStrength = sun->shadowStrength;
  }
  env.shadows = env.shadows && shadowsEnabled;
  return env;
}

std::vector<DrawItem> Renderer::CollectVisible(const Camera& camera, const CameraProjection& view,
                                               const RenderEnvironment& env) const {
  std::vector<DrawItem> out;
  CollectVisible(camera, view, env, out);
  return out;
}

void Renderer::CollectVisible(const Camera& camera, const CameraProjection& view, const RenderEnvironment& env,
                              std::vector<DrawItem>& out) const {
  out.clear();
  CameraProjection cull = view;
  // Past the end of the fog everything is fog colour: do not pay for it.
  if (env.fog && env.fogEnd > env.fogStart && env.fogEnd < camera.farClipPlane && !camera.orthographic)
    cull = CameraProjection::Perspective(view.Position(), camera.transform().rotation(), camera.fieldOfView,
                                         camera.nearClipPlane, env.fogEnd, view.PixelSize());
  const Frustum frustum = cull.GetFrustum();
  for (MeshRenderer* r : renderers_) {
    Mesh* mesh = r->mesh_.get();
    const auto& mats = r->materials_;
    if (!mesh || mats.empty() || !camera.IsLayerVisible(r->gameObject()->layer())) continue;
    const Bounds b = r->bounds();
    if (!frustum.Intersects(b)) continue;
    const Mat4& model = r->transform().localToWorldMatrix();
    const int subMeshes = mesh->Data().SubMeshCount();
    for (int i = 0; i < subMeshes; ++i) {
      const Material* m = mats[std::min<size_t>(i, mats.size() - 1)].get();
      if (m) out.push_back({mesh, i, m, model, b, r->castShadows});
    }
  }
}

void Renderer::RenderCamera(Camera& camera, const RenderEnvironment& env, glm::ivec2 screen, glm::ivec2 hiddenRows) {
  ViewSetup view;
  view.hiddenRows = hiddenRows;
  view.projection = camera.Projection();
  view.viewport = {int(camera.rect.x * screen.x), int(camera.rect.y * screen.y), camera.pixelWidth(),
                   camera.pixelHeight()};
  view.screenSize = screen;
  view.clear = camera.clearFlags;
  view.background = camera.backgroundColor;
  CollectVisible(camera, view.projection, env, items_);

  if (env.shadows && !camera.orthographic) {
    Mat4 lightVP = pass_.ShadowViewProjection(view.projection, env);
    Frustum lightFrustum(lightVP);
    casters_.clear();
    for (MeshRenderer* r : renderers_) {
      if (!r->castShadows || !r->mesh() || r->sharedMaterials().empty()) continue;
      if (!camera.IsLayerVisible(r->gameObject()->layer())) continue;
      Bounds b = r->bounds();
      if (!lightFrustum.Intersects(b)) continue;
      const Mat4& model = r->transform().localToWorldMatrix();
      for (int i = 0; i < r->mesh()->Data().SubMeshCount(); ++i)
        casters_.push_back({r->mesh().get(), i, r->sharedMaterials()[0].get(), model, b, true});
    }
    pass_.RenderShadows(lightVP, casters_);
    for (DrawItem& d : items_) d.receiveShadows = lightFrustum.Intersects(d.worldBounds);
  } else {
    pass_.SkipShadows();
  }
  pass_.RenderView(view, items_, env);
}

void Renderer::OnRender() {
  if (!pass_.Ready()) return;
  context_->MakeCurrent();
  // The last frame's swap, queued so that this frame's update ran while it was drawn.
  context_->SwapQueued();
  const glm::ivec2 screen = ScreenSize();
  pass_.ResetStats();
  std::vector<Camera*> order = cameras_;
  std::stable_sort(order.begin(), order.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  if (order.empty()) {
    glViewport(0, 0, screen.x, screen.y);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    pass_.MarkDepthStale();
  }
  // The overlay is queued first (it only collects quads): where an opaque band of it
  // (the banner) covers whole rows, the cameras need not draw.
  sprites_.Begin(Vec2(screen));
  overlay.Raise(sprites_);
  const glm::ivec2 hiddenRows = sprites_.HiddenRows();
  const RenderEnvironment env = Environment();
  for (Camera* c : order) RenderCamera(*c, env, screen, hiddenRows);

  // The rasteriser draws the rest of the scene while the overlay works out its quads.
  pass_.HandOver();
  glViewport(0, 0, screen.x, screen.y);
  pass_.Profiler().Begin("UI overlay");
  sprites_.End();
  pass_.Profiler().End();
  pass_.Profiler().CountFrame();
  stats_ = pass_.Stats();
  stats_.drawCalls += sprites_.DrawCallsLastFrame();
}

void Renderer::OnFrameEnd() {
  // A frame that drew nothing still shows the last one drawn.
  if (context_) context_->SwapQueued();
  // Variants are built as a frame first needs them; the compiler is not kept for long
  // after. Counted in every frame run, drawn or not.
  if (context_) ShaderProgram::ReleaseCompilerWhenIdle();
  FreedMemory::ReturnToSystemOn(engine_.workers());
}

}  // namespace engine
