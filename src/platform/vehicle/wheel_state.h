#pragma once
// Read-out of one wheel after a step, for the renderer, audio, HUD and tests.
#include <LinearMath/btVector3.h>

namespace engine {

struct WheelState {
  bool grounded = false;
  float suspensionLengthM = 0;
  float compressionM = 0;
  float loadN = 0;
  float spinRadPerS = 0;
  // Accumulated rotation of the wheel about its axle, for drawing it (radians, wrapped).
  float rotationRad = 0;
  float steerDeg = 0;
  // Plain slip ratio and slip angle of the wheel over the road (the tyre's own transient
  // slip lags these slightly).
  float slipRatio = 0;
  float slipAngleDeg = 0;
  float longForceN = 0;
  float latForceN = 0;
  float brakeTorqueNm = 0;
  float driveTorqueNm = 0;
  bool absReleasing = false;
  btVector3 contactPoint{0, 0, 0};
  btVector3 contactNormal{0, 1, 0};
  // Wheel centre in world space.
  btVector3 centre{0, 0, 0};
};

}  // namespace engine
