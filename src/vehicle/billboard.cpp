/*
 * Looks up the main camera when it holds none, then turns the object toward it unless the two
 * nearly coincide.
 */
#include "vehicle/billboard.h"

#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"

namespace tarmac {

void Billboard::Update() {
  if (!camera_) camera_ = engine::Camera::Main(engine());
  engine::Camera* camera = camera_.Get();
  if (!camera) return;
  const engine::Vec3 d = camera->transform().position() - transform().position();
  if (glm::length(d) > 0.001f) transform().SetRotation(engine::LookRotation(d));
}

}  // namespace tarmac
