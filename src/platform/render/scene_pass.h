#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/camera_projection.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/occlusion_culler.h"
#include "platform/render/pass_profiler.h"
#include "platform/render/render_environment.h"
#include "platform/render/shader_program.h"

namespace engine {

// One mesh (or sub-mesh) with one material at one placement.
struct DrawItem {
  Mesh* mesh = nullptr;
  int subMesh = 0;
  const Material* material = nullptr;
  Mat4 model{1};
  Bounds worldBounds;
  bool castShadows = true;
  // Set by the caller for items inside the shadowed box: only they pay for the lookups.
  bool receiveShadows = false;
};

enum class ClearMode { Sky, SolidColor, DepthOnly, Nothing };

struct ViewSetup {
  CameraProjection projection;
  glm::ivec4 viewport{0, 0, 1, 1};  // pixels, bottom-left origin as GL has it
  glm::ivec2 screenSize{1, 1};      // the whole back buffer
  ClearMode clear = ClearMode::Sky;
  Color background{0.2f, 0.3f, 0.45f, 1.0f};
  // Rows of the back buffer (from the bottom, from the top) that an opaque overlay will
  // cover: the view is cleared as usual but draws nothing there.
  glm::ivec2 hiddenRows{0, 0};
};

struct RenderStats {
  int drawCalls = 0;
  int instances = 0;
  long long triangles = 0;
  int shadowDrawCalls = 0;
  // Pieces left out because the last frames showed them hidden (see OcclusionCuller).
  int occludedDraws = 0;
  long long occludedTriangles = 0;
  void Add(const RenderStats& o) {
    occludedDraws += o.occludedDraws;
    occludedTriangles += o.occludedTriangles;
    drawCalls += o.drawCalls;
    instances += o.instances;
    triangles += o.triangles;
    shadowDrawCalls += o.shadowDrawCalls;
  }
};

// The GL work of drawing one view: the sun's shadow map, opaque items grouped into
// instanced draws (same mesh, shader and texture: the material colours ride along as
// instance data, so fifty cars of one model in fifty paints are one call), the sky
// behind them, then transparent items back to front. Culling is the caller's job.
class ScenePass {
 public:
  static constexpr int SHADOW_MAP_SIZE = 1024;

  ScenePass() = default;
  ~ScenePass();
  ScenePass(const ScenePass&) = delete;
  ScenePass& operator=(const ScenePass&) = delete;

  bool Init(const std::string& shaderPrelude, const std::string& shaderDir);
  bool Ready() const { return ready_; }
  // Builds every shader variant now (they are otherwise built on first use); false
  // when one fails. For checks that all of them compile on this GL.
  bool BuildAllVariants();

  // The sun's view around the camera, or nothing when shadows are off.
  // `casters` must be culled against ShadowFrustum().
  Mat4 ShadowViewProjection(const CameraProjection& view, const RenderEnvironment& env) const;
  void RenderShadows(const Mat4& lightViewProj, const std::vector<DrawItem>& casters);
  void SkipShadows() { shadowsThisFrame_ = false; }
  void RenderView(const ViewSetup& view, const std::vector<DrawItem>& items, const RenderEnvironment& env);

  // On, full-screen sky views skip both clears and draw the whole sky sphere (see
  // ClearView); off (the default: on the city streets it is the cheaper of the two on a
  // software rasteriser), every view clears and the sky stops a little below the horizon.
  bool clearFreeFrames = false;
  // On a software rasteriser the pixels are only made when the GL is flushed, by the
  // rasteriser's threads, while the thread issuing the draws does the vertex work. Above
  // zero, each view is handed over after its clear and then every this many triangles,
  // so the rasteriser works on the first groups while the rest are still being issued.
  // Zero (the default, and right for a GPU, where a flush mid-frame costs a tiled GPU
  // its tiles): the frame goes over whole at the swap. A frame after one with fewer
  // triangles than this goes over whole too.
  long long flushTriangles = 0;
  // With `flushTriangles` on, flushes now (the views' clears, the end of the scene
  // before the overlay's own CPU work).
  void HandOver();
  // The back buffer's depth was written outside ScenePass (a plain clear): the next
  // clear-free view must clear once.
  void MarkDepthStale() { depthStale_ = true; }

  const RenderStats& Stats() const { return stats_; }
  // Per-piece timing of the frame (off unless switched on; see PassProfiler).
  PassProfiler& Profiler() { return profiler_; }
  // Also marks the start of a frame: the first full-screen view after it is the one the
  // occlusion culling follows.
  void ResetStats() {
    // A light frame (the menu's) is not worth the parts: each part the rasteriser is
    // handed keeps a scene of its own in the driver, about 2 MiB between them.
    handingOver_ = flushTriangles > 0 && stats_.triangles >= flushTriangles;
    stats_ = {};
    occlusionViewDone_ = false;
  }
  OcclusionCuller& Occlusion() { return culler_; }

 private:
  struct Group {
    Mesh* mesh;
    int subMesh;
    const Material* material;  // the first one: shader, texture and flags
    size_t firstInstance;
    size_t count;
    float nearest;
    int queue;
    bool receiveShadows;
    Bounds bounds;  // of the first item: all of them when it is drawn alone
  };
  // Which part of the depth buffer a view uses: all of it, or one half that alternates
  // between frames so that no clear is needed.
  enum class DepthConvention { Full, EvenFrame, OddFrame };
  static void ClearDepthValue(float depth);
  void SetDepthConvention(DepthConvention c);
  void ClearView(const ViewSetup& view, const RenderEnvironment& env, bool partial);
  void ScissorHiddenRows(const ViewSetup& view);
  ShaderProgram& ProgramFor(const Material& m, bool receiveShadows);
  bool BuildSurface(int unlit, int textured, int shadowed);
  bool CreateShadowMap();
  void BuildGroups(const std::vector<DrawItem>& items, const Vec3& eye, bool transparent);
  void UploadInstances();
  void DrawGroups(ShaderProgram* fixedProgram, bool shadowPass);
  void SetFrameUniforms(ShaderProgram& p, const ViewSetup& view, const RenderEnvironment& env);
  void DrawSky(const ViewSetup& view, const RenderEnvironment& env);
  void CountTowardsFlush(long long triangles);

  bool ready_ = false;
  unsigned generation_ = 0;
  // Variants of the surface shader: [unlit][textured][shadowed].
  ShaderProgram surface_[2][2][2];
  bool surfaceFailed_[2][2][2] = {};
  std::string prelude_, shaderDir_, litVertex_, litFragment_;
  const ViewSetup* frameView_ = nullptr;  // the view being drawn, for variants built mid-view
  const RenderEnvironment* frameEnv_ = nullptr;
  ShaderProgram sky_, shadow_;
  std::unique_ptr<Mesh> skySphere_;
  bool colourCleared_ = false;  // this view cleared its colour: the sky's lowest rings are left out
  unsigned instanceBuffer_ = 0;
  size_t instanceCapacity_ = 0;
  unsigned shadowFbo_ = 0, shadowTexture_ = 0;
  bool shadowsThisFrame_ = false;
  bool shadowUnavailable_ = false;
  Mat4 shadowMatrix_{1};
  std::vector<Group> groups_;
  std::vector<InstanceData> instances_;
  std::vector<size_t> order_;
  RenderStats stats_;
  PassProfiler profiler_;
  DepthConvention depthConvention_ = DepthConvention::Full;
  unsigned depthLess_ = 0x0201, depthLessEqual_ = 0x0203;  // GL_LESS, GL_LEQUAL
  bool depthStale_ = true;
  OcclusionCuller culler_;
  bool occlusionViewDone_ = false;
  bool drawingOpaque_ = false;
  long long trianglesSinceFlush_ = 0;
  bool handingOver_ = false;  // this frame goes over in parts (see ResetStats)
};

}  // namespace engine
