/*
 * Enters the light in the Renderer when it is enabled and takes it out again on disable or
 * destruction; a negative slot means there is nothing to take out.
 */
#include "platform/render/light.h"

#include "platform/core/engine.h"
#include "platform/render/renderer.h"

namespace engine {

Light::~Light() {
  if (renderSlot_ >= 0 && gameObject())
    if (auto* r = engine().GetSystem<Renderer>()) r->Unregister(this);
}

Vec3 Light::DirectionToLight() const { return -glm::normalize(transform().forward()); }

void Light::OnEnable() {
  if (auto* r = engine().GetSystem<Renderer>()) r->Register(this);
}

void Light::OnDisable() {
  if (renderSlot_ < 0) return;
  if (auto* r = engine().GetSystem<Renderer>()) r->Unregister(this);
}

}  // namespace engine
