#pragma once
#include <cstdint>

#include "platform/core/component.h"
#include "platform/render/camera_projection.h"
#include "platform/render/scene_pass.h"
#include "platform/render/sprite_batch.h"

namespace engine {

// A view into the world. Cameras draw in order of `depth` (lowest first); each draws
// the renderers whose object's layer is in `cullingMask`. Screen points are pixels from
// the bottom-left of the screen, z the distance in front of the camera.
class Camera : public Component {
 public:
  static constexpr const char* MAIN_CAMERA_TAG = "MainCamera";
  // Screen size assumed while no Renderer reports the real one (headless runs).
  static constexpr int FALLBACK_WIDTH = 1280;
  static constexpr int FALLBACK_HEIGHT = 720;

  Camera() = default;
  ~Camera() override;

  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  std::uint32_t cullingMask = 0xFFFFFFFFu;
  ClearMode clearFlags = ClearMode::Sky;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  float depth = 0.0f;
  // Part of the screen drawn into, 0..1 from the bottom-left.
  Rect rect{0, 0, 1, 1};
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view's height in world units

  // The first enabled camera on an active object tagged "MainCamera"; null when none.
  static Camera* Main(Engine& engine);

  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const { return float(pixelWidth()) / float(pixelHeight()); }
  CameraProjection Projection() const;

  Vec3 WorldToScreenPoint(const Vec3& world) const;
  Vec3 WorldToViewportPoint(const Vec3& world) const;
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;
  Ray ScreenPointToRay(const Vec2& screen) const;
  bool IsLayerVisible(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1u; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Renderer;
  Vec2 ScreenSize() const;
  Vec2 ViewportOrigin() const;
  int renderSlot_ = -1;
};

}  // namespace engine
