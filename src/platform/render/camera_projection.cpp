#include "platform/render/camera_projection.h"

#include <algorithm>

namespace engine {

namespace {

Mat4 LeftHandedWorldToEye(const Vec3& position, const Quat& rotation) {
  // Scale on the camera's parents must not squash the picture: use position and rotation only.
  Mat4 cameraToWorld = glm::translate(Mat4(1), position) * glm::mat4_cast(rotation);
  return glm::inverse(cameraToWorld);
}

}  // namespace

CameraProjection CameraProjection::Perspective(const Vec3& position, const Quat& rotation, float fovDeg,
                                               float nearClip, float farClip, const Vec2& pixelSize) {
  CameraProjection p;
  p.position_ = position;
  p.rotation_ = rotation;
  p.pixelSize_ = glm::max(pixelSize, Vec2(1));
  float aspect = p.pixelSize_.x / p.pixelSize_.y;
  nearClip = std::max(nearClip, 1e-4f);
  farClip = std::max(farClip, nearClip * 1.001f);
  p.view_ = FlipZ() * LeftHandedWorldToEye(position, rotation);
  p.projection_ = glm::perspective(std::clamp(fovDeg, 0.01f, 179.0f) * DEG2RAD, aspect, nearClip, farClip);
  p.Finish();
  return p;
}

CameraProjection CameraProjection::Orthographic(const Vec3& position, const Quat& rotation, float halfHeight,
                                                float nearClip, float farClip, const Vec2& pixelSize) {
  CameraProjection p;
  p.position_ = position;
  p.rotation_ = rotation;
  p.orthographic_ = true;
  p.pixelSize_ = glm::max(pixelSize, Vec2(1));
  float halfWidth = halfHeight * p.pixelSize_.x / p.pixelSize_.y;
  p.view_ = FlipZ() * LeftHandedWorldToEye(position, rotation);
  p.projection_ = glm::ortho(-halfWidth, halfWidth, -halfHeight, halfHeight, nearClip, farClip);
  p.Finish();
  return p;
}

void CameraProjection::Finish() {
  viewProjection_ = projection_ * view_;
  inverseViewProjection_ = glm::inverse(viewProjection_);
}

Vec3 CameraProjection::WorldToViewportPoint(const Vec3& world) const {
  Vec4 clip = viewProjection_ * Vec4(world, 1.0f);
  // Depth in front of the camera straight from the left-handed eye space.
  float depth = -(view_ * Vec4(world, 1.0f)).z;
  float w = clip.w;
  if (std::abs(w) < 1e-7f) w = w < 0 ? -1e-7f : 1e-7f;
  Vec2 ndc = Vec2(clip) / w;
  return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, depth};
}

Vec3 CameraProjection::WorldToScreenPoint(const Vec3& world) const {
  Vec3 v = WorldToViewportPoint(world);
  return {v.x * pixelSize_.x, v.y * pixelSize_.y, v.z};
}

Vec3 CameraProjection::ScreenToWorldPoint(const Vec3& screen) const {
  Ray r = ScreenPointToRay(Vec2(screen));
  // The ray's direction is not along the forward axis: scale so that z is a depth, not a length.
  float along = glm::dot(r.direction, Forward());
  if (orthographic_) return r.origin + Forward() * screen.z;
  return r.GetPoint(along > 1e-6f ? screen.z / along : screen.z);
}

Ray CameraProjection::ScreenPointToRay(const Vec2& screen) const {
  Vec2 ndc = screen / pixelSize_ * 2.0f - 1.0f;
  Vec4 nearP = inverseViewProjection_ * Vec4(ndc, -1, 1);
  Vec4 farP = inverseViewProjection_ * Vec4(ndc, 1, 1);
  Vec3 a = Vec3(nearP) / nearP.w, b = Vec3(farP) / farP.w;
  Ray r;
  r.direction = glm::normalize(b - a);
  // Perspective rays start at the camera itself, orthographic ones on the near plane.
  r.origin = orthographic_ ? a - r.direction * glm::dot(a - position_, r.direction) : position_;
  return r;
}

}  // namespace engine
