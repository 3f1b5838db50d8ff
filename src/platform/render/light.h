#pragma once
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {

enum class LightShadows { None, Soft };

// The sun: a directional light shining along its object's forward axis. The renderer
// lights the scene with the first active one (and, if it casts shadows, gives it the
// shadow map); without any, a default midday sun is used.
class Light : public Component {
 public:
  Light() = default;
  ~Light() override;

  Color color{1.0f, 0.95f, 0.85f, 1.0f};
  float intensity = 0.75f;
  LightShadows shadows = LightShadows::Soft;
  float shadowStrength = 0.75f;

  // Unit vector pointing from the scene towards the light.
  Vec3 DirectionToLight() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Renderer;
  int renderSlot_ = -1;
  unsigned long enableSequence_ = 0;
};

}  // namespace engine
