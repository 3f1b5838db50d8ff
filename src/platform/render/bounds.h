#pragma once
#include <limits>

#include "platform/core/math.h"

namespace engine {

// Axis-aligned box. Starts empty (min above max) so the first Encapsulate sets it.
struct Bounds {
  Vec3 min{std::numeric_limits<float>::max()};
  Vec3 max{std::numeric_limits<float>::lowest()};

  static Bounds FromCenterSize(const Vec3& center, const Vec3& size) { return {center - size * 0.5f, center + size * 0.5f}; }
  bool Empty() const { return min.x > max.x; }
  Vec3 Center() const { return (min + max) * 0.5f; }
  Vec3 Size() const { return Empty() ? Vec3(0) : max - min; }
  void Encapsulate(const Vec3& p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  void Encapsulate(const Bounds& b) {
    if (b.Empty()) return;
    Encapsulate(b.min);
    Encapsulate(b.max);
  }
  bool Contains(const Vec3& p) const {
    return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
  }
  // The box around this one after `m`: centre moved, extents through |m| (exact for boxes).
  Bounds Transformed(const Mat4& m) const {
    if (Empty()) return {};
    Vec3 c = Vec3(m * Vec4(Center(), 1.0f));
    Vec3 e = (max - min) * 0.5f;
    Vec3 ext;
    for (int i = 0; i < 3; ++i)
      ext[i] = std::abs(m[0][i]) * e.x + std::abs(m[1][i]) * e.y + std::abs(m[2][i]) * e.z;
    return {c - ext, c + ext};
  }
};

}  // namespace engine
