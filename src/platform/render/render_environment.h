#pragma once
#include "platform/core/math.h"

namespace engine {

// Sun, ambient, fog and sky of one frame, gathered from the scene's RenderSettings and
// its sun Light (defaults: a clear midday with light haze).
struct RenderEnvironment {
  Vec3 sunDirection = glm::normalize(Vec3(-0.4f, 0.75f, -0.5f));  // towards the sun
  Color sunColor{1.0f, 0.95f, 0.85f, 1.0f};
  float sunIntensity = 0.75f;
  Color ambientSky{0.50f, 0.56f, 0.66f, 1.0f};
  Color ambientGround{0.30f, 0.28f, 0.26f, 1.0f};

  bool fog = true;
  Color fogColor{0.74f, 0.82f, 0.90f, 1.0f};
  float fogStart = 60.0f;
  float fogEnd = 350.0f;

  Color skyTop{0.28f, 0.48f, 0.80f, 1.0f};
  Color skyHorizon{0.74f, 0.82f, 0.90f, 1.0f};
  Color skyGround{0.45f, 0.47f, 0.45f, 1.0f};

  bool shadows = true;
  float shadowStrength = 0.75f;
  // Shadows are drawn up to this far from the camera.
  float shadowDistance = 70.0f;
};

}  // namespace engine
