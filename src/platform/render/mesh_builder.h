#pragma once
#include <vector>

#include "platform/core/math.h"
#include "platform/render/mesh_data.h"

namespace engine {

// Grows one flat-shaded, vertex-coloured mesh out of faces and placed primitives.
// Every face gets its own vertices and normal (the faceted look); faces are wound so
// that they face along the `outward` direction given with them. Plain CPU work with no
// engine state: the world generators run it on worker threads.
class MeshBuilder {
 public:
  using Vec2 = engine::Vec2;
  using Vec3 = engine::Vec3;
  using Color = engine::Color;
  using Mat4 = engine::Mat4;

  void Tri(const Vec3& a, const Vec3& b, const Vec3& c, const Color& color, const Vec3& outward);
  // a-b-c-d in order around the edge (a planar or nearly planar quad).
  void Quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Color& color, const Vec3& outward);
  // The same with texture coordinates per corner.
  void QuadUV(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, Vec2 ua, Vec2 ub, Vec2 uc, Vec2 ud,
              const Color& color, const Vec3& outward);
  // A horizontal rectangle facing up at height y.
  void FlatRect(float x0, float z0, float x1, float z1, float y, const Color& color);

  // An axis-aligned box turned `yawDeg` about its vertical axis. The bottom face is
  // left out unless asked for: world geometry stands on the ground.
  void Box(const Vec3& center, const Vec3& size, const Color& color, float yawDeg = 0, bool bottom = false);
  // A box placed by a full transform (unit cube scaled by `size` first).
  void Box(const Mat4& transform, const Vec3& size, const Color& color, bool bottom = true);
  // Upright cylinder / cone standing on `base` (not centred).
  void Cylinder(const Vec3& base, float radius, float height, int segments, const Color& color, bool cap = true);
  void Cone(const Vec3& base, float radius, float height, int segments, const Color& color, bool underside = true);
  // A side profile (points in the z-y plane, counter-clockwise seen from +X) pushed out
  // to both sides by `halfWidth`, with the profile's faces as the sides of the solid.
  // `inset` narrows the top edge pieces (a car's tumblehome).
  void ExtrudeProfile(const std::vector<Vec2>& profileZY, float halfWidth, const Color& color, const Mat4& transform,
                      float topInset = 0.0f);
  // A wedge-shaped roof (gable along the longer horizontal axis of `size`).
  void GableRoof(const Vec3& baseCenter, const Vec3& size, const Color& color);

  // Another mesh moved by `transform` and tinted.
  void Append(const engine::MeshData& other, const Mat4& transform, const Color& tint = Color(1));

  engine::MeshData& data() { return mesh_; }
  size_t VertexCount() const { return mesh_.vertices.size(); }
  bool Empty() const { return mesh_.indices.empty(); }
  // The finished mesh (bounds computed); the builder is left empty.
  engine::MeshData Finish();

 private:
  std::uint32_t Add(const Vec3& p, const Vec3& n, std::uint32_t color, const Vec2& uv);
  engine::MeshData mesh_;
};

}  // namespace engine
