#pragma once
#include "platform/core/component.h"
#include "platform/render/render_environment.h"

namespace engine {

// A scene's look: ambient light, fog and the sky gradient. Put one on an object of the
// scene; the one enabled last wins, so an additive zone can bring its own weather and
// hand the old one back when it unloads. Sun direction and colour come from the Light.
class RenderSettings : public Component {
 public:
  RenderSettings() = default;
  ~RenderSettings() override;

  Color ambientSkyColor = RenderEnvironment{}.ambientSky;
  Color ambientGroundColor = RenderEnvironment{}.ambientGround;
  bool fog = true;
  Color fogColor = RenderEnvironment{}.fogColor;
  float fogStartDistance = RenderEnvironment{}.fogStart;
  float fogEndDistance = RenderEnvironment{}.fogEnd;
  Color skyTopColor = RenderEnvironment{}.skyTop;
  Color skyHorizonColor = RenderEnvironment{}.skyHorizon;
  Color skyGroundColor = RenderEnvironment{}.skyGround;
  float shadowDistance = RenderEnvironment{}.shadowDistance;

  // Writes these settings into `env` (sun fields untouched).
  void ApplyTo(RenderEnvironment& env) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Renderer;
  int renderSlot_ = -1;
  unsigned long enableSequence_ = 0;
};

}  // namespace engine
