#pragma once
// The driving camera: the car loader aims it at the car, the car status sets the follow
// distance and height, the camera positions switch its mode and enabled state.
#include <cstdint>

#include "platform/core/math.h"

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

  void OnEnable() override;
  void LateUpdate() override;
  // Starts the follow over from the target's current placement (only with a target).
  void ResetCamera();
  // Puts the chase camera at rest behind the target, level with its follow height.
  void SnapBehindTarget();

  // Read by tests and the HUD; written only by the controller.
  float orbitX() const { return m_orbitX; }
  float orbitY() const { return m_orbitY; }
  float orbitDistance() const { return m_orbitDistance; }
  float smoothTargetAngle() const { return m_smoothTargetAngle; }

 private:
  void InitOrbit();
  void DoFixed();
  void DoSmoothFollow(float dt);
  void DoMouseOrbit(float dt);

  engine::Transform* m_transform = nullptr;
  Mode m_prevMode = Mode::SmoothFollow;
  engine::Vec3 m_smoothLastPos{0, 0, 0};
  engine::Vec3 m_smoothVelocity{0, 0, 0};
  float m_smoothTargetAngle = 0.0f;
  float m_orbitX = 0.0f;
  float m_orbitY = 0.0f;
  float m_orbitDistance = 0.0f;
  // The target the follow was last reset for: a new car starts the follow over.
  engine::GameObject* m_followedTarget = nullptr;
};

}  // namespace tarmac
