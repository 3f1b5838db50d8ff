/*
 * Keeps a scene's look listed with the Renderer while enabled; Environment() lets the latest one
 * overwrite its defaults through ApplyTo.
 */
#include "platform/render/render_settings.h"

#include "platform/core/engine.h"
#include "platform/render/renderer.h"

namespace engine {

RenderSettings::~RenderSettings() {
  // A slot still held here would leave a dangling pointer in the renderer's list.
  if (renderSlot_ >= 0 && gameObject())
    if (auto* r = engine().GetSystem<Renderer>()) r->Unregister(this);
}

void RenderSettings::ApplyTo(RenderEnvironment& env) const {
  env.ambientSky = ambientSkyColor;
  env.ambientGround = ambientGroundColor;
  env.fog = fog;
  env.fogColor = fogColor;
  env.fogStart = fogStartDistance;
  env.fogEnd = fogEndDistance;
  env.skyTop = skyTopColor;
  env.skyHorizon = skyHorizonColor;
  env.skyGround = skyGroundColor;
  env.shadowDistance = shadowDistance;
}

void RenderSettings::OnEnable() {
  if (auto* r = engine().GetSystem<Renderer>()) r->Register(this);
}

void RenderSettings::OnDisable() {
  // Negative when never signed in, or when the Renderer was destroyed first and reset it.
  if (renderSlot_ < 0) return;
  if (auto* r = engine().GetSystem<Renderer>()) r->Unregister(this);
}

}  // namespace engine
