#include "platform/render/scene_pass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "platform/core/log.h"
#include "platform/render/gl_context.h"
#include "platform/render/mesh_generator.h"

namespace engine {

namespace {

Vec3 Rgb(const Color& c) { return Vec3(c); }

auto GroupKey(const DrawItem& d) {
  const Material& m = *d.material;
  return std::make_tuple(m.renderQueue, d.receiveShadows, static_cast<int>(m.shader), m.mainTexture.get(), m.doubleSided, m.textureScale.x,
                         m.textureScale.y, d.mesh, d.subMesh);
}

// The whole sky sphere. The rings crowd near the horizon, where the gradient bends most;
// below 12 degrees down the sky is one colour. A frame that clears its colour draws it
// from 4 degrees down only (SKY_CLEARED_FIRST_INDEX on): below that the world's ground
// covers the picture, and depth-testing the ground's pixels against the sky costs more
// than the clear. A clear-free frame draws all of it, so every pixel is written.
constexpr int SKY_SEGMENTS = 32;
constexpr int SKY_CLEARED_FIRST_RING = 2;  // the ring at -4 degrees
constexpr std::uint32_t SKY_CLEARED_FIRST_INDEX = SKY_CLEARED_FIRST_RING * SKY_SEGMENTS * 6;

MeshData SkySphere() {
  constexpr int SEGMENTS = SKY_SEGMENTS;
  const float elevations[] = {-90, -12, -4, 0, 3, 7, 13, 22, 35, 52, 70, 90};
  const int rings = static_cast<int>(std::size(elevations));
  MeshData sky;
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s <= SEGMENTS; ++s) {
      const float e = glm::radians(elevations[r]), a = glm::two_pi<float>() * s / SEGMENTS;
      Vertex v{};
      v.position = Vec3(std::cos(e) * std::sin(a), std::sin(e), std::cos(e) * std::cos(a));
      v.normal = -v.position;
      v.color = PackColor(Color(1));
      sky.vertices.push_back(v);
    }
  // Seen from inside, clockwise as the renderer expects of a front face.
  for (int r = 0; r + 1 < rings; ++r)
    for (int s = 0; s < SEGMENTS; ++s) {
      const std::uint32_t lo = r * (SEGMENTS + 1) + s, hi = lo + SEGMENTS + 1;
      sky.indices.insert(sky.indices.end(), {lo, hi, lo + 1, lo + 1, hi, hi + 1});
    }
  sky.RecalculateBounds();
  return sky;
}

std::string ProfileLabel(const Material& m) {
  std::string label = m.IsTransparent() ? "transparent " + m.Name() : m.Name();
  if (m.mainTexture) label += " (textured)";
  return label;
}

}  // namespace

ScenePass::~ScenePass() {
  if (generation_ != GlContext::LiveGeneration() || !ready_) return;
  glDeleteBuffers(1, &instanceBuffer_);
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
  if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
}

bool ScenePass::Init(const std::string& prelude, const std::string& dir) {
  prelude_ = prelude;
  shaderDir_ = dir;
  if (!ShaderProgram::ReadFile(dir + "/lit.vert", litVertex_) || !ShaderProgram::ReadFile(dir + "/lit.frag", litFragment_)) {
    Log::Error("GL: shader source missing: " + dir + "/lit.vert/.frag");
    return false;
  }
  // The plain lit surface and the sky are needed by nearly every frame; the other
  // variants are built the first time something needs them, which keeps start-up short.
  if (!BuildSurface(0, 0, 0) || !sky_.Load(prelude, "", dir, "sky")) return false;
  generation_ = GlContext::LiveGeneration();
  glGenBuffers(1, &instanceBuffer_);
  skySphere_ = std::make_unique<Mesh>(SkySphere(), "sky");

  ready_ = true;
  return true;
}

bool ScenePass::BuildSurface(int unlit, int textured, int shadowed) {
  ShaderProgram& p = surface_[unlit][textured][shadowed];
  if (p.Valid()) return true;
  if (surfaceFailed_[unlit][textured][shadowed]) return false;
  std::string defines = std::string(unlit ? "#define UNLIT 1\n" : "") + (textured ? "#define TEXTURED 1\n" : "") +
                        (shadowed ? "#define SHADOWS 1\n" : "");
  std::string name = std::string("lit") + (unlit ? "+unlit" : "") + (textured ? "+textured" : "") +
                     (shadowed ? "+shadows" : "");
  if (!p.Build(prelude_, defines, litVertex_, litFragment_, name)) {
    surfaceFailed_[unlit][textured][shadowed] = true;
    return false;
  }
  // Built in the middle of a view: give it the view's uniforms like the others got.
  if (frameView_ && frameEnv_) SetFrameUniforms(p, *frameView_, *frameEnv_);
  return true;
}

bool ScenePass::BuildAllVariants() {
  bool ok = shadow_.Valid() || shadow_.Load(prelude_, "", shaderDir_, "shadow");
  for (int unlit = 0; unlit < 2; ++unlit)
    for (int textured = 0; textured < 2; ++textured)
      for (int shadowed = 0; shadowed < 2 - unlit; ++shadowed) ok = BuildSurface(unlit, textured, shadowed) && ok;
  return ok;
}

bool ScenePass::CreateShadowMap() {
  if (shadowFbo_) return true;
  if (shadowUnavailable_) return false;
  // Made on first use: allocating the map costs start-up time that runs without shadows never need.
  glGenTextures(1, &shadowTexture_);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, SHADOW_MAP_SIZE, SHADOW_MAP_SIZE, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  // ES 3.0 samples depth textures only with nearest filtering; the shader softens the edge itself.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Log::Warning("Renderer: no shadow map on this GL; the sun casts no shadows");
    glDeleteFramebuffers(1, &shadowFbo_);
    shadowFbo_ = 0;
    shadowUnavailable_ = true;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return shadowFbo_ != 0;
}

ShaderProgram& ScenePass::ProgramFor(const Material& m, bool receiveShadows) {
  const int unlit = m.shader == MaterialShader::Unlit;
  const int textured = m.mainTexture ? 1 : 0;
  const int shadowed = !unlit && receiveShadows && shadowsThisFrame_;
  // A variant that does not build falls back to the plain lit surface rather than drawing nothing.
  return BuildSurface(unlit, textured, shadowed) ? surface_[unlit][textured][shadowed] : surface_[0][0][0];
}

Mat4 ScenePass::ShadowViewProjection(const CameraProjection& view, const RenderEnvironment& env) const {
  const float radius = env.shadowDistance * 0.5f;
  Vec3 centre = view.Position() + view.Forward() * radius;
  Vec3 toSun = glm::normalize(env.sunDirection);
  Vec3 up = std::abs(toSun.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  Quat rot = LookRotation(-toSun, up);
  // Snap the centre to whole shadow texels so the edges do not crawl as the camera moves.
  const float texel = 2 * radius / SHADOW_MAP_SIZE;
  Vec3 local = glm::inverse(rot) * centre;
  local.x = std::floor(local.x / texel) * texel;
  local.y = std::floor(local.y / texel) * texel;
  centre = rot * local;
  const float back = radius + 150.0f;  // tall buildings behind the box still cast into it
  CameraProjection light = CameraProjection::Orthographic(centre + toSun * back, rot, radius, 0.5f, back + radius,
                                                          Vec2(SHADOW_MAP_SIZE));
  return light.ViewProjection();
}

void ScenePass::BuildGroups(const std::vector<DrawItem>& items, const Vec3& eye, bool transparent) {
  groups_.clear();
  instances_.clear();
  order_.clear();
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].mesh && items[i].material && items[i].material->IsTransparent() == transparent) order_.push_back(i);
  // Distance to the nearest point of the box: a long building beside the camera is near.
  auto dist = [&](size_t i) {
    const Bounds& b = items[i].worldBounds;
    return glm::distance(glm::clamp(eye, b.min, b.max), eye);
  };
  if (transparent) {
    std::sort(order_.begin(), order_.end(), [&](size_t a, size_t b) { return dist(a) > dist(b); });
  } else {
    std::sort(order_.begin(), order_.end(), [&](size_t a, size_t b) { return GroupKey(items[a]) < GroupKey(items[b]); });
  }
  for (size_t k = 0; k < order_.size(); ++k) {
    const DrawItem& d = items[order_[k]];
    bool newGroup = groups_.empty() || transparent || GroupKey(items[order_[k - 1]]) != GroupKey(d);
    if (newGroup)
      groups_.push_back({d.mesh, d.subMesh, d.material, instances_.size(), 0, 1e30f, d.material->renderQueue,
                         d.receiveShadows, d.worldBounds});
    Group& g = groups_.back();
    ++g.count;
    g.nearest = std::min(g.nearest, dist(order_[k]));
    instances_.push_back({d.model, d.material->color()});
  }
  // Opaque groups nearest first, so the depth test rejects hidden pixels before shading.
  if (!transparent)
    std::stable_sort(groups_.begin(), groups_.end(), [](const Group& a, const Group& b) {
      return a.queue != b.queue ? a.queue < b.queue : a.nearest < b.nearest;
    });
}

void ScenePass::UploadInstances() {
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  size_t bytes = instances_.size() * sizeof(InstanceData);
  if (instances_.size() > instanceCapacity_) instanceCapacity_ = std::max(instances_.size() * 2, size_t(256));
  // Orphan the old storage: the driver may still be reading it for the previous view.
  glBufferData(GL_ARRAY_BUFFER, instanceCapacity_ * sizeof(InstanceData), nullptr, GL_STREAM_DRAW);
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances_.data());
}

void ScenePass::DrawGroups(ShaderProgram* fixedProgram, bool shadowPass) {
  ShaderProgram* current = nullptr;
  int cull = -1;
  for (const Group& g : groups_) {
    if (!g.mesh->Upload()) continue;
    ShaderProgram* p = fixedProgram ? fixedProgram : &ProgramFor(*g.material, g.receiveShadows);
    if (p != current) {
      p->Use();
      current = p;
    }
    if (!shadowPass && g.material->mainTexture) {
      g.material->mainTexture->Bind(0);
      p->Set("uTexScale", g.material->textureScale);
    }
    int wantCull = g.material->doubleSided ? 0 : 1;
    if (wantCull != cull) {
      wantCull ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
      cull = wantCull;
    }
    SubMesh sm = g.mesh->Data().GetSubMesh(std::min(g.subMesh, g.mesh->Data().SubMeshCount() - 1));
    const bool culled = drawingOpaque_ && g.count == 1;
    if (culled && !culler_.ShouldDraw(g.mesh, g.subMesh, g.bounds, sm.indexCount / 3)) {
      ++stats_.occludedDraws;
      stats_.occludedTriangles += sm.indexCount / 3;
      continue;
    }
    if (profiler_.enabled)
      profiler_.Begin(shadowPass ? std::string("shadow map") : ProfileLabel(*g.material),
                      (long long)(sm.indexCount / 3) * (long long)g.count);
    const void* first = g.mesh->IndexOffset(sm.indexStart);
    const GLenum indexType = g.mesh->IndexType();
    auto draw = [&] {
      if (g.count == 1)
        glDrawElements(GL_TRIANGLES, GLsizei(sm.indexCount), indexType, first);
      else
        glDrawElementsInstanced(GL_TRIANGLES, GLsizei(sm.indexCount), indexType, first, GLsizei(g.count));
    };
    if (g.count == 1)
      g.mesh->BindSingleInstance(instances_[g.firstInstance]);
    else
      g.mesh->BindInstanceBuffer(instanceBuffer_, g.firstInstance * sizeof(InstanceData));
    if (culled) culler_.BeginDraw(g.mesh, g.subMesh);
    draw();
    if (culled) culler_.EndDraw();
    if (!shadowPass) CountTowardsFlush((long long)(sm.indexCount / 3) * (long long)g.count);
    profiler_.End();
    if (profiler_.enabled) profiler_.CountCoverage(draw);
    if (shadowPass) {
      ++stats_.shadowDrawCalls;
    } else {
      ++stats_.drawCalls;
      stats_.instances += int(g.count);
      stats_.triangles += (long long)(sm.indexCount / 3) * (long long)g.count;
    }
  }
  glBindVertexArray(0);
}

void ScenePass::CountTowardsFlush(long long triangles) {
  if (!handingOver_) return;
  trianglesSinceFlush_ += triangles;
  if (trianglesSinceFlush_ >= flushTriangles) HandOver();
}

void ScenePass::HandOver() {
  if (!handingOver_) return;
  glFlush();
  trianglesSinceFlush_ = 0;
}

void ScenePass::RenderShadows(const Mat4& lightViewProj, const std::vector<DrawItem>& casters) {
  shadowsThisFrame_ = false;
  if (!ready_ || !CreateShadowMap()) return;
  if (!shadow_.Valid() && !shadow_.Load(prelude_, "", shaderDir_, "shadow")) {
    shadowUnavailable_ = true;  // logged by the loader; no second try every frame
    glDeleteFramebuffers(1, &shadowFbo_);
    shadowFbo_ = 0;
    return;
  }
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, SHADOW_MAP_SIZE, SHADOW_MAP_SIZE);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  // The depth range is context state: the map wants all of it, whatever the screen uses.
  const DepthConvention screenConvention = depthConvention_;
  SetDepthConvention(DepthConvention::Full);
  glDepthFunc(GL_LESS);
  glClear(GL_DEPTH_BUFFER_BIT);
  // Slope-scaled offset keeps lit faces from shadowing themselves (acne).
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2.0f, 4.0f);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  BuildGroups(casters, Vec3(0), false);
  UploadInstances();
  shadow_.Use();
  shadow_.Set("uLightViewProj", lightViewProj);
  DrawGroups(&shadow_, true);
  glDisable(GL_POLYGON_OFFSET_FILL);
  SetDepthConvention(screenConvention);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  const Mat4 bias = glm::translate(Mat4(1), Vec3(0.5f)) * glm::scale(Mat4(1), Vec3(0.5f));
  shadowMatrix_ = bias * lightViewProj;
  shadowsThisFrame_ = true;
}

void ScenePass::SetFrameUniforms(ShaderProgram& p, const ViewSetup& view, const RenderEnvironment& env) {
  p.Use();
  p.Set("uViewProj", view.projection.ViewProjection());
  p.Set("uCameraPos", view.projection.Position());
  p.Set("uSunDir", glm::normalize(env.sunDirection));
  p.Set("uSunColor", Rgb(env.sunColor) * env.sunIntensity);
  p.Set("uAmbientSky", Rgb(env.ambientSky));
  p.Set("uAmbientGround", Rgb(env.ambientGround));
  p.Set("uFogColor", Rgb(env.fogColor));
  p.Set("uFogRange", env.fog ? Vec2(env.fogStart, env.fogEnd) : Vec2(0));
  p.Set("uMainTex", 0);
  if (p.Location("uShadowMatrix") >= 0) {
    p.Set("uShadowMatrix", shadowMatrix_);
    p.Set("uShadowMap", 1);
    p.Set("uShadowStrength", env.shadowStrength);
  }
}

void ScenePass::DrawSky(const ViewSetup& view, const RenderEnvironment& env) {
  if (!skySphere_->Upload()) return;
  sky_.Use();
  sky_.Set("uViewRotProj", view.projection.Projection() * Mat4(glm::mat3(view.projection.View())));
  sky_.Set("uSkyTop", Rgb(env.skyTop));
  sky_.Set("uSkyHorizon", Rgb(env.skyHorizon));
  sky_.Set("uSkyGround", Rgb(env.skyGround));
  sky_.Set("uSunDir", glm::normalize(env.sunDirection));
  sky_.Set("uSunColor", Rgb(env.sunColor));
  // Drawn after the opaque world, at the far plane, with the depth test on: only the
  // pixels that nothing covers are shaded. A depth-rejected pixel costs a software
  // rasteriser about half a shaded one, far less than shading the whole sky first and
  // painting the city over most of it. In a frame without a clear it writes its depth
  // (the far value) so that no depth of an older frame stays behind; after a clear the
  // depth under it is that value already, and not writing it saves the stores.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(depthLessEqual_);
  glDepthMask(colourCleared_ ? GL_FALSE : GL_TRUE);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(skySphere_->Vao());
  profiler_.Begin("sky");
  const std::uint32_t first = colourCleared_ ? SKY_CLEARED_FIRST_INDEX : 0;
  const GLsizei count = GLsizei(skySphere_->Data().indices.size() - first);
  const void* offset = skySphere_->IndexOffset(first);
  auto draw = [&] { glDrawElements(GL_TRIANGLES, count, skySphere_->IndexType(), offset); };
  draw();
  profiler_.End();
  profiler_.CountCoverage(draw);
  glBindVertexArray(0);
  glDepthFunc(depthLess_);
  glDepthMask(GL_TRUE);
  ++stats_.drawCalls;
}

// ES has only the float form (glClearDepth is desktop GL's).
void ScenePass::ClearDepthValue(float depth) {
  if (epoxy_is_desktop_gl())
    glClearDepth(depth);
  else
    glClearDepthf(depth);
}

void ScenePass::SetDepthConvention(DepthConvention c) {
  depthConvention_ = c;
  const float nearDepth = c == DepthConvention::OddFrame ? 1.0f : 0.0f;
  const float farDepth = c == DepthConvention::Full ? 1.0f : 0.5f;
  if (epoxy_is_desktop_gl())
    glDepthRange(nearDepth, farDepth);
  else
    glDepthRangef(nearDepth, farDepth);
  depthLess_ = c == DepthConvention::OddFrame ? GL_GREATER : GL_LESS;
  depthLessEqual_ = c == DepthConvention::OddFrame ? GL_GEQUAL : GL_LEQUAL;
}

void ScenePass::ClearView(const ViewSetup& view, const RenderEnvironment& env, bool partial) {
  glDepthMask(GL_TRUE);
  profiler_.Begin("clear");
  colourCleared_ = false;
  if (view.clear == ClearMode::Sky && !partial && clearFreeFrames) {
    // No clear at all: the sky covers every pixel the world leaves, and the depth range
    // swaps halves each frame, so every depth left from the last frame lies behind
    // whatever this frame draws (odd frames keep 1..0.5 and test GREATER). The two clears
    // of a 1280x720 frame are a tenth of a software rasteriser's time.
    SetDepthConvention(depthConvention_ == DepthConvention::EvenFrame ? DepthConvention::OddFrame
                                                                      : DepthConvention::EvenFrame);
    if (depthStale_) {
      // Something wrote depth in the full range since: start the halves over.
      ClearDepthValue(depthConvention_ == DepthConvention::OddFrame ? 0.0f : 1.0f);
      glClear(GL_DEPTH_BUFFER_BIT);
      ClearDepthValue(1.0f);
      depthStale_ = false;
    }
  } else if (view.clear == ClearMode::Nothing) {
    // Draws over what is there, in the depth the last view left.
  } else {
    SetDepthConvention(DepthConvention::Full);
    if (view.clear == ClearMode::SolidColor) {
      glClearColor(view.background.x, view.background.y, view.background.z, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (view.clear == ClearMode::Sky) {
      // The sky's colour well below the horizon, for any gap the ground leaves there.
      Vec3 below = glm::mix(Rgb(env.skyHorizon), Rgb(env.skyGround), 0.6f);
      glClearColor(below.x, below.y, below.z, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      colourCleared_ = true;
    } else {
      glClear(GL_DEPTH_BUFFER_BIT);  // DepthOnly
    }
    depthStale_ = true;
  }
  profiler_.End();
}

void ScenePass::ScissorHiddenRows(const ViewSetup& view) {
  // A clear-free frame must write every pixel (see ClearView); the rows are drawn then.
  if (clearFreeFrames || (view.hiddenRows.x <= 0 && view.hiddenRows.y <= 0)) return;
  const int y0 = std::max(view.viewport.y, view.hiddenRows.x);
  const int y1 = std::min(view.viewport.y + view.viewport.w, view.screenSize.y - view.hiddenRows.y);
  if (y0 <= view.viewport.y && y1 >= view.viewport.y + view.viewport.w) return;
  // The clear stays whole: a software rasteriser clears a scissored rectangle by drawing it.
  glEnable(GL_SCISSOR_TEST);
  glScissor(view.viewport.x, y0, view.viewport.z, std::max(0, y1 - y0));
}

void ScenePass::RenderView(const ViewSetup& view, const std::vector<DrawItem>& items, const RenderEnvironment& env) {
  if (!ready_) return;
  glViewport(view.viewport.x, view.viewport.y, view.viewport.z, view.viewport.w);
  // A scissored clear turns into a drawn quad in software GL; only cameras on part of
  // the screen need one.
  const bool partial = view.viewport.x != 0 || view.viewport.y != 0 || view.viewport.z != view.screenSize.x ||
                       view.viewport.w != view.screenSize.y;
  if (partial) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(view.viewport.x, view.viewport.y, view.viewport.z, view.viewport.w);
  }
  ClearView(view, env, partial);
  // The clear is rasteriser work too: it can start while the groups are being built.
  HandOver();
  glDisable(GL_SCISSOR_TEST);
  ScissorHiddenRows(view);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(depthLess_);
  // Generated meshes wind clockwise seen from outside; see MeshGenerator.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);

  if (shadowsThisFrame_) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  }
  frameView_ = &view;
  frameEnv_ = &env;
  for (auto& a : surface_)
    for (auto& b : a)
      for (ShaderProgram& p : b)
        if (p.Valid()) SetFrameUniforms(p, view, env);

  const bool followView = !partial && (view.clear == ClearMode::Sky || view.clear == ClearMode::SolidColor) &&
                          !occlusionViewDone_;
  occlusionViewDone_ = occlusionViewDone_ || followView;
  // The profiler counts pixels with the one occlusion query GL lets be active at a time:
  // while it runs, everything is drawn (and its "hidden" column shows what culling saves).
  culler_.BeginView(view.projection.Position(), view.projection.Forward(), followView && !profiler_.enabled);
  BuildGroups(items, view.projection.Position(), false);
  UploadInstances();
  drawingOpaque_ = true;
  DrawGroups(nullptr, false);
  drawingOpaque_ = false;
  if (culler_.Active() && (shadow_.Valid() || shadow_.Load(prelude_, "", shaderDir_, "shadow"))) {
    profiler_.Begin("occlusion tests");
    culler_.TestHidden(shadow_, view.projection.ViewProjection());
    profiler_.End();
  }
  if (view.clear == ClearMode::Sky) DrawSky(view, env);

  BuildGroups(items, view.projection.Position(), true);
  if (!groups_.empty()) {
    UploadInstances();
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDepthFunc(depthLess_);
    DrawGroups(nullptr, false);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  culler_.EndView();
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_CULL_FACE);
  glActiveTexture(GL_TEXTURE0);
  frameView_ = nullptr;
  frameEnv_ = nullptr;
}

}  // namespace engine
