#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/bounds.h"

namespace engine {

class Mesh;
class ShaderProgram;

// Skips big opaque pieces (merged city cells, ground cells) that the last frames showed
// to be wholly hidden. A software rasteriser pays for every triangle and every covered
// pixel, seen or not, and from a street most of the city behind the first row of
// buildings is hidden. Each drawn piece asks an occlusion query whether any of its pixels
// showed. When none did, its box, grown by a margin, is tested against the depth of the
// frame (colour and depth writes off), and only once the grown box is hidden too is the
// piece left out; it is tested every frame and drawn again from the frame after its box
// shows. The margin makes the box show before the piece itself would, so nothing is
// missing for the frame of delay. Results are read when the GL has them, never waited
// for. A camera that jumps or turns fast makes every piece drawn for that frame.
class OcclusionCuller {
 public:
  // Pieces with fewer triangles cost less to draw than to test.
  static constexpr int MIN_TRIANGLES = 48;
  // Grows the tested box: the camera may move and turn for a frame before a newly
  // uncovered piece is drawn.
  static constexpr float BOX_MARGIN = 3.0f;
  // A camera that moves or turns more than this in one frame was cut, not driven.
  static constexpr float JUMP_DISTANCE = 4.0f;
  static constexpr float JUMP_DEGREES = 12.0f;
  // Pieces not seen for this many frames are forgotten (their queries freed).
  static constexpr unsigned FORGET_FRAMES = 300;

  OcclusionCuller() = default;
  ~OcclusionCuller();
  OcclusionCuller(const OcclusionCuller&) = delete;
  OcclusionCuller& operator=(const OcclusionCuller&) = delete;

  // Off by default: once the city stopped drawing the walls its buildings hide from each
  // other, testing the boxes of the hidden cells cost more than drawing them (about 3 ms a
  // frame on the streets with one rasteriser thread). Scenes with big hidden pieces behind
  // a near wall (a tunnel, an interior) turn it on.
  bool enabled = false;

  // Starts a view; culling applies to the first full-screen view of a frame only (the
  // states describe what one camera sees).
  void BeginView(const Vec3& eye, const Vec3& forward, bool eligible);
  bool Active() const { return active_; }
  // Whether to draw this piece now; false means it was hidden and its box gets tested.
  bool ShouldDraw(const Mesh* mesh, int subMesh, const Bounds& worldBounds, long long triangles);
  // Around the draw of a piece ShouldDraw let through.
  void BeginDraw(const Mesh* mesh, int subMesh);
  void EndDraw();
  // After the opaque pieces: tests the boxes of the hidden ones. `boxProgram` draws
  // positions through `uLightViewProj` and the per-instance model matrix.
  void TestHidden(ShaderProgram& boxProgram, const Mat4& viewProjection);
  void EndView();

  int CulledDraws() const { return culledDraws_; }
  long long CulledTriangles() const { return culledTriangles_; }
  size_t Tracked() const { return pieces_.size(); }

 private:
  struct Key {
    const Mesh* mesh;
    int subMesh;
    bool operator==(const Key& o) const { return mesh == o.mesh && subMesh == o.subMesh; }
  };
  struct KeyHash {
    size_t operator()(const Key& k) const { return std::hash<const void*>()(k.mesh) ^ size_t(k.subMesh) * 0x9e3779b9u; }
  };
  // A query and the last answer it gave.
  struct Probe {
    unsigned query = 0;
    bool pending = false;
    bool visible = true;
    void Poll();
  };
  struct Piece {
    Probe drawn;  // any pixel of the piece itself
    Probe box;    // any pixel of its grown box
    Bounds bounds;
    unsigned lastFrame = 0;
  };

  std::unordered_map<Key, Piece, KeyHash> pieces_;
  std::vector<Piece*> toTest_;
  Piece* drawing_ = nullptr;
  std::unique_ptr<Mesh> box_;
  unsigned generation_ = 0;
  unsigned frame_ = 0;
  bool active_ = false, jumped_ = false, haveLastView_ = false;
  Vec3 eye_{0}, lastEye_{0}, lastForward_{0, 0, 1};
  int culledDraws_ = 0;
  long long culledTriangles_ = 0;
};

}  // namespace engine
