/*
 * Decides per mesh and sub-mesh whether to draw, from occlusion queries answered in earlier
 * frames. A view runs in order: BeginView, then ShouldDraw for each piece with BeginDraw and
 * EndDraw around its draw, then TestHidden once the depth buffer is filled, then EndView. The
 * pieces map carries the answers from frame to frame, and the list of boxes to test lasts for one
 * view.
 */
#include "platform/render/occlusion_culler.h"

#include <epoxy/gl.h>

#include "platform/render/gl_context.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_generator.h"
#include "platform/render/shader_program.h"

namespace engine {

OcclusionCuller::~OcclusionCuller() {
  // Query names belong to the context that made them. After a context change the same numbers may
  // name other objects, so they are dropped without a delete.
  if (generation_ != GlContext::LiveGeneration()) return;
  for (auto& [key, p] : pieces_) {
    if (p.drawn.query) glDeleteQueries(1, &p.drawn.query);
    if (p.box.query) glDeleteQueries(1, &p.box.query);
  }
}

void OcclusionCuller::BeginView(const Vec3& eye, const Vec3& forward, bool eligible) {
  culledDraws_ = 0;
  culledTriangles_ = 0;
  toTest_.clear();
  active_ = enabled && eligible && GlContext::LiveGeneration() != 0;
  if (!active_) return;
  if (generation_ != GlContext::LiveGeneration()) {
    pieces_.clear();  // names of a context that is gone
    generation_ = GlContext::LiveGeneration();
    box_.reset();
  }
  // Counting starts at 1, which leaves 0 in lastFrame to mean a piece never seen.
  ++frame_;
  // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN, hence
  // the clamp. A dot product of 0.97 is about 14 degrees, over the limit of 12, so it counts as a
  // jump.
  const float turn = glm::degrees(std::acos(glm::clamp(glm::dot(forward, lastForward_), -1.0f, 1.0f)));
  jumped_ = !haveLastView_ || glm::distance(eye, lastEye_) > JUMP_DISTANCE || turn > JUMP_DEGREES;
  lastEye_ = eye;
  lastForward_ = forward;
  haveLastView_ = true;
  eye_ = eye;
}

void OcclusionCuller::Probe::Poll() {
  if (!pending) return;
  GLuint available = 0;
  glGetQueryObjectuiv(query, GL_QUERY_RESULT_AVAILABLE, &available);
  // No answer yet: the previous one stands and the query stays pending for a later frame.
  if (!available) return;
  GLuint any = 0;
  glGetQueryObjectuiv(query, GL_QUERY_RESULT, &any);
  visible = any != 0;
  pending = false;
}

bool OcclusionCuller::ShouldDraw(const Mesh* mesh, int subMesh, const Bounds& worldBounds, long long triangles) {
  if (!active_ || triangles < MIN_TRIANGLES) return true;
  Piece& p = pieces_[Key{mesh, subMesh}];
  const bool fresh = p.lastFrame == 0 || p.bounds.min != worldBounds.min || p.bounds.max != worldBounds.max;
  p.bounds = worldBounds;
  p.lastFrame = frame_;
  if (!p.drawn.query) {
    glGenQueries(1, &p.drawn.query);
    glGenQueries(1, &p.box.query);
  }
  if (fresh) {
    // New, moved, or a mesh that took a freed one's address: nothing is known of it.
    p.drawn.visible = p.box.visible = true;
    return true;
  }
  p.drawn.Poll();
  p.box.Poll();
  Bounds grown{worldBounds.min - Vec3(BOX_MARGIN), worldBounds.max + Vec3(BOX_MARGIN)};
  // From inside the grown box its faces say nothing about what is hidden, and after a jump the old
  // answers belong to another view.
  if (jumped_ || grown.Contains(eye_)) {
    p.drawn.visible = p.box.visible = true;
    return true;
  }
  // A piece goes through stages: drawn until its own query finds no pixel, then still drawn while
  // its box is tested, and left out once the box finds none either. While it is left out, only the
  // box query can bring it back.
  if (p.drawn.visible) return true;
  // Hidden when last drawn: its grown box decides.
  if (!p.box.pending) toTest_.push_back(&p);
  if (p.box.visible) return true;
  ++culledDraws_;
  culledTriangles_ += triangles;
  return false;
}

void OcclusionCuller::BeginDraw(const Mesh* mesh, int subMesh) {
  drawing_ = nullptr;
  if (!active_) return;
  auto it = pieces_.find(Key{mesh, subMesh});
  // Small pieces have no entry and go unmeasured. A pending query must not be started again, as
  // that would discard its result. EndDraw then finds drawing_ null and does nothing.
  if (it == pieces_.end() || it->second.drawn.pending || it->second.lastFrame != frame_) return;
  drawing_ = &it->second;
  glBeginQuery(GL_ANY_SAMPLES_PASSED, drawing_->drawn.query);
}

void OcclusionCuller::EndDraw() {
  if (!drawing_) return;
  glEndQuery(GL_ANY_SAMPLES_PASSED);
  drawing_->drawn.pending = true;
  drawing_ = nullptr;
}

void OcclusionCuller::TestHidden(ShaderProgram& boxProgram, const Mat4& viewProjection) {
  if (!active_ || toTest_.empty()) return;
  if (!box_) box_ = std::make_unique<Mesh>(MeshGenerator::Box(Vec3(1)), "occlusion box");
  if (!box_->Upload()) return;
  boxProgram.Use();
  boxProgram.Set("uLightViewProj", viewProjection);
  GLboolean colorMask[4];
  glGetBooleanv(GL_COLOR_WRITEMASK, colorMask);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glDepthMask(GL_FALSE);
  // Both sides: a box the camera is close to may show only its inside.
  glDisable(GL_CULL_FACE);
  for (Piece* p : toTest_) {
    // The unit box is stretched to the piece's size plus the margin on both sides: a piece 10 wide
    // is tested as 16 wide.
    const Vec3 centre = p->bounds.Center(), size = p->bounds.Size() + Vec3(2 * BOX_MARGIN);
    InstanceData instance{glm::scale(glm::translate(Mat4(1), centre), size), Color(1)};
    box_->BindSingleInstance(instance);
    glBeginQuery(GL_ANY_SAMPLES_PASSED, p->box.query);
    glDrawElements(GL_TRIANGLES, GLsizei(box_->Data().indices.size()), box_->IndexType(), nullptr);
    glEndQuery(GL_ANY_SAMPLES_PASSED);
    p->box.pending = true;
  }
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glColorMask(colorMask[0], colorMask[1], colorMask[2], colorMask[3]);
  toTest_.clear();
}

void OcclusionCuller::EndView() {
  if (!active_) return;
  active_ = false;
  // Forget pieces that have not been in view for a while (unloaded zones, far cells).
  if (frame_ % 60 != 0) return;
  for (auto it = pieces_.begin(); it != pieces_.end();) {
    // Checked on every 60th active view, so a piece goes between 301 and 360 views after it was
    // last asked about.
    if (frame_ - it->second.lastFrame > FORGET_FRAMES) {
      glDeleteQueries(1, &it->second.drawn.query);
      glDeleteQueries(1, &it->second.box.query);
      it = pieces_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
