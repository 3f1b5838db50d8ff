#pragma once
// Minimal form: the fields the car loader, the car status and the HUD set on the driving
// camera. The driving-camera work of issue 7 completes this class (the follow, orbit and
// fixed placement every frame, the enabling step, ResetCamera).
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

namespace tarmac {

struct CameraSmoothFollowSettings {
  float distance = 10.0f;
  float height = 5.0f;
  float viewHeightRatio = 0.5f;
  float heightDamping = 2.0f;
  float rotationDamping = 3.0f;
  bool followVelocity = true;
  float velocityDamping = 5.0f;
};

struct CameraOrbitSettings {
  float distance = 10.0f;
  float horizontalSpeed = 5.0f;
  float verticalSpeed = 2.5f;
  float distanceSpeed = 10.0f;
  float minVerticalAngle = -20.0f;
  float maxVerticalAngle = 80.0f;
  float minDistance = 5.0f;
  float maxDistance = 50.0f;
  float orbitDamping = 4.0f;
  float distanceDamping = 4.0f;
};

// The main camera's placement in one of three modes, run after every frame's updates.
class VehicleVarnelCameraController : public engine::Component {
 public:
  enum class Mode : std::int32_t { Fixed = 0, SmoothFollow = 1, MouseOrbit = 2 };

  Mode mode = Mode::SmoothFollow;
  // What SmoothFollow and MouseOrbit look at (the car's "CoM").
  engine::Ref<engine::GameObject> target;
  // Where Fixed puts the camera (the car's root, or a camera anchor).
  engine::Ref<engine::GameObject> targetFixedPosition;
  CameraOrbitSettings orbitSettings;
  CameraSmoothFollowSettings smoothFollowSettings;
};

}  // namespace tarmac
