/*
 * Registers cameras with the renderer and converts points between world and screen. Projection is
 * built afresh from the transform and the public fields on each call and knows only the camera's
 * own rect, so the screen conversions add or subtract ViewportOrigin.
 */
#include "platform/render/camera.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/render/renderer.h"

namespace engine {

Camera::~Camera() {
  // A camera with no slot or no object has nothing to unregister.
  if (renderSlot_ >= 0 && gameObject())
    if (auto* r = engine().GetSystem<Renderer>()) r->Unregister(this);
}

Camera* Camera::Main(Engine& engine) {
  for (GameObject* go : engine.world().FindGameObjectsWithTag(MAIN_CAMERA_TAG)) {
    if (!go->activeInHierarchy()) continue;
    // An object may hold several cameras; a disabled one does not hide the next.
    for (Camera* c : go->GetComponents<Camera>())
      if (c->enabled()) return c;
  }
  return nullptr;
}

Vec2 Camera::ScreenSize() const {
  if (gameObject())
    if (auto* r = engine().GetSystem<Renderer>()) {
      glm::ivec2 s = r->ScreenSize();
      // A zero size, such as before a window has one, falls through to the fallback.
      if (s.x > 0 && s.y > 0) return Vec2(s);
    }
  return Vec2(FALLBACK_WIDTH, FALLBACK_HEIGHT);
}

// At least 1, since aspect() divides by the height. Half of 1280 gives 640.
int Camera::pixelWidth() const { return std::max(1, int(std::lround(ScreenSize().x * rect.width))); }
int Camera::pixelHeight() const { return std::max(1, int(std::lround(ScreenSize().y * rect.height))); }
Vec2 Camera::ViewportOrigin() const { return Vec2(rect.x, rect.y) * ScreenSize(); }

CameraProjection Camera::Projection() const {
  Vec2 size(pixelWidth(), pixelHeight());
  Vec3 pos = transform().position();
  Quat rot = transform().rotation();
  if (orthographic) return CameraProjection::Orthographic(pos, rot, orthographicSize, nearClipPlane, farClipPlane, size);
  return CameraProjection::Perspective(pos, rot, fieldOfView, nearClipPlane, farClipPlane, size);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  Vec3 p = Projection().WorldToScreenPoint(world);
  Vec2 o = ViewportOrigin();
  // With rect.x 0.5 on a 1280 wide screen, 640 is added to x; the depth stays as it is.
  return {p.x + o.x, p.y + o.y, p.z};
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const { return Projection().WorldToViewportPoint(world); }

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
  Vec2 o = ViewportOrigin();
  return Projection().ScreenToWorldPoint({screen.x - o.x, screen.y - o.y, screen.z});
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const { return Projection().ScreenPointToRay(screen - ViewportOrigin()); }

void Camera::OnEnable() {
  if (auto* r = engine().GetSystem<Renderer>()) r->Register(this);
}

void Camera::OnDisable() {
  // Skips the renderer lookup when the camera holds no slot.
  if (renderSlot_ < 0) return;
  if (auto* r = engine().GetSystem<Renderer>()) r->Unregister(this);
}

}  // namespace engine
