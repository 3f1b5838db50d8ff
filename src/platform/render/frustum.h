#pragma once
#include "platform/core/math.h"
#include "platform/render/bounds.h"

namespace engine {

// Six planes taken from a view-projection matrix (GL clip space, -w..w on every axis).
// Normals point inwards: a point is inside when every plane gives a distance >= 0.
class Frustum {
 public:
  Frustum() = default;
  explicit Frustum(const Mat4& viewProjection);

  bool Contains(const Vec3& p) const;
  // Conservative: may keep a box just outside a corner, never drops a visible one.
  bool Intersects(const Bounds& b) const;
  const Vec4& Plane(int i) const { return planes_[i]; }

 private:
  Vec4 planes_[6] = {};
};

}  // namespace engine
