#pragma once
#include "platform/core/math.h"
#include "platform/render/frustum.h"

namespace engine {

struct Ray {
  Vec3 origin{0};
  Vec3 direction{0, 0, 1};
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// The matrices of one camera. Our world is left-handed (+Z forward); GL's eye space
// looks down -Z. The view matrix mirrors Z so that the rest of the game never sees
// that, and the projection is GL's usual one (depth -1..1).
// Screen points are in pixels from the bottom-left corner of the viewport, with z the
// distance in front of the camera in world units (negative behind it).
class CameraProjection {
 public:
  CameraProjection() = default;
  static CameraProjection Perspective(const Vec3& position, const Quat& rotation, float fovDeg, float nearClip,
                                      float farClip, const Vec2& pixelSize);
  // `halfHeight` is half the view's height in world units.
  static CameraProjection Orthographic(const Vec3& position, const Quat& rotation, float halfHeight, float nearClip,
                                       float farClip, const Vec2& pixelSize);

  const Mat4& View() const { return view_; }
  const Mat4& Projection() const { return projection_; }
  const Mat4& ViewProjection() const { return viewProjection_; }
  Vec3 Position() const { return position_; }
  Vec3 Forward() const { return rotation_ * Vec3(0, 0, 1); }
  Vec2 PixelSize() const { return pixelSize_; }
  Frustum GetFrustum() const { return Frustum(viewProjection_); }

  Vec3 WorldToScreenPoint(const Vec3& world) const;
  // Viewport points run 0..1 across the view instead of pixels.
  Vec3 WorldToViewportPoint(const Vec3& world) const;
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;
  Ray ScreenPointToRay(const Vec2& screen) const;

  // Z mirror between our left-handed eye space and GL's.
  static Mat4 FlipZ() { return glm::scale(Mat4(1), Vec3(1, 1, -1)); }

 private:
  void Finish();

  Vec3 position_{0};
  Quat rotation_{1, 0, 0, 0};
  Vec2 pixelSize_{1, 1};
  bool orthographic_ = false;
  Mat4 view_{1}, projection_{1}, viewProjection_{1}, inverseViewProjection_{1};
};

}  // namespace engine
