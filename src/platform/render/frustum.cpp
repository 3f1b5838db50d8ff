#include "platform/render/frustum.h"

namespace engine {

Frustum::Frustum(const Mat4& m) {
  // Rows of the matrix (glm is column-major: m[col][row]).
  auto row = [&](int r) { return Vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
  const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  planes_[0] = r3 + r0;  // left
  planes_[1] = r3 - r0;  // right
  planes_[2] = r3 + r1;  // bottom
  planes_[3] = r3 - r1;  // top
  planes_[4] = r3 + r2;  // near
  planes_[5] = r3 - r2;  // far
  for (Vec4& p : planes_) {
    float len = glm::length(Vec3(p));
    if (len > 0) p /= len;
  }
}

bool Frustum::Contains(const Vec3& p) const {
  for (const Vec4& pl : planes_)
    if (glm::dot(Vec3(pl), p) + pl.w < 0) return false;
  return true;
}

bool Frustum::Intersects(const Bounds& b) const {
  if (b.Empty()) return false;
  for (const Vec4& pl : planes_) {
    // The box corner furthest along the plane normal.
    Vec3 v(pl.x >= 0 ? b.max.x : b.min.x, pl.y >= 0 ? b.max.y : b.min.y, pl.z >= 0 ? b.max.z : b.min.z);
    if (glm::dot(Vec3(pl), v) + pl.w < 0) return false;
  }
  return true;
}

}  // namespace engine
