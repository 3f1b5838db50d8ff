#include "vehicle/vehicle_varnel_camera_controller.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"

namespace tarmac {

namespace {

// Interpolation along the shorter arc, with t held to 0..1 like every damping here.
float LerpAngle(float a, float b, float t) { return a + engine::DeltaAngle(a, b) * engine::Clamp01(t); }

engine::Vec3 LerpVec(engine::Vec3 a, engine::Vec3 b, float t) { return a + (b - a) * engine::Clamp01(t); }

}  // namespace

void VehicleVarnelCameraController::OnEnable() {
  m_transform = &transform();
  InitOrbit();
  ResetCamera();
}

void VehicleVarnelCameraController::InitOrbit() {
  m_orbitDistance = orbitSettings.distance;
  const engine::Vec3 euler = m_transform->eulerAngles();
  m_orbitX = euler.y;
  m_orbitY = euler.x;
}

void VehicleVarnelCameraController::ResetCamera() {
  engine::GameObject* t = target.Get();
  if (!t) return;
  m_followedTarget = t;
  m_smoothLastPos = t->transform().position();
  // A small push along the car's nose so the first frames already head the right way.
  m_smoothVelocity = t->transform().forward() * 2.0f;
  m_smoothTargetAngle = t->transform().eulerAngles().y;
}

void VehicleVarnelCameraController::LateUpdate() {
  if (!m_transform) m_transform = &transform();
  // The camera usually wakes up before the car exists; the car loader then hands over
  // its target, and without a reset the follow would head along the world's +z and
  // measure the jump to the car as speed.
  if (mode != m_prevMode || target.Get() != m_followedTarget) {
    const bool newTarget = target.Get() != m_followedTarget;
    ResetCamera();
    // A new car is a cut: the chase camera starts at rest behind it instead of swinging
    // in from wherever the scene left the camera.
    if (newTarget && mode == Mode::SmoothFollow) SnapBehindTarget();
    m_prevMode = mode;
  }
  const float dt = engine().time().deltaTime();
  switch (mode) {
    case Mode::Fixed: DoFixed(); break;
    case Mode::SmoothFollow: DoSmoothFollow(dt); break;
    case Mode::MouseOrbit: DoMouseOrbit(dt); break;
  }
}

void VehicleVarnelCameraController::DoFixed() {
  engine::GameObject* p = targetFixedPosition.Get();
  if (!p) p = target.Get();
  if (!p) return;
  m_transform->SetPositionAndRotation(p->transform().position(), p->transform().rotation());
}

void VehicleVarnelCameraController::SnapBehindTarget() {
  engine::GameObject* t = target.Get();
  if (!t) return;
  const CameraSmoothFollowSettings& s = smoothFollowSettings;
  const engine::Vec3 targetPos = t->transform().position();
  engine::Vec3 pos = targetPos - (engine::AngleAxis(m_smoothTargetAngle, {0, 1, 0}) * engine::Vec3(0, 0, 1)) * s.distance;
  pos.y = targetPos.y + s.height;
  m_transform->SetPosition(pos);
  m_transform->LookAt(targetPos + engine::Vec3(0, 1, 0) * (s.height * s.viewHeightRatio));
}

void VehicleVarnelCameraController::DoSmoothFollow(float dt) {
  engine::GameObject* t = target.Get();
  if (!t) return;
  const CameraSmoothFollowSettings& s = smoothFollowSettings;
  // A paused frame (dt 0) leaves the camera where it is: placing it again from its own
  // heading would creep, frame after frame, while the car stands still.
  if (dt <= 0.0f) return;
  const engine::Vec3 targetPos = t->transform().position();
  engine::Vec3 v = (targetPos - m_smoothLastPos) / dt;
  m_smoothLastPos = targetPos;
  v.y = 0.0f;
  // Below walking pace the heading holds, so a car at rest does not swing the camera.
  if (glm::length(v) > 1.0f) {
    m_smoothVelocity = LerpVec(m_smoothVelocity, v, s.velocityDamping * dt);
    m_smoothTargetAngle = engine::HeadingDeg(m_smoothVelocity);
  }
  if (!s.followVelocity) m_smoothTargetAngle = t->transform().eulerAngles().y;

  const float wantedHeight = targetPos.y + s.height;
  const float angle = LerpAngle(m_transform->eulerAngles().y, m_smoothTargetAngle, s.rotationDamping * dt);
  const float height = engine::Lerp(m_transform->position().y, wantedHeight, s.heightDamping * dt);

  engine::Vec3 pos = targetPos - (engine::AngleAxis(angle, {0, 1, 0}) * engine::Vec3(0, 0, 1)) * s.distance;
  pos.y = height;
  m_transform->SetPosition(pos);
  m_transform->LookAt(targetPos + engine::Vec3(0, 1, 0) * (s.height * s.viewHeightRatio));
}

void VehicleVarnelCameraController::DoMouseOrbit(float dt) {
  engine::GameObject* t = target.Get();
  if (!t) return;
  CameraOrbitSettings& o = orbitSettings;
  const engine::Input& input = engine::Input::Of(engine());

  m_orbitX += input.GetAxis("Mouse X") * o.horizontalSpeed;
  m_orbitY -= input.GetAxis("Mouse Y") * o.verticalSpeed;
  o.distance -= input.GetAxis("Mouse ScrollWheel") * o.distanceSpeed;
  m_orbitY = glm::clamp(m_orbitY, o.minVerticalAngle, o.maxVerticalAngle);
  o.distance = glm::clamp(o.distance, o.minDistance, o.maxDistance);

  m_orbitDistance = engine::Lerp(m_orbitDistance, o.distance, o.distanceDamping * dt);
  const engine::Quat wanted = engine::EulerToQuat({m_orbitY, m_orbitX, 0.0f});
  const engine::Quat rot = glm::slerp(m_transform->rotation(), wanted, engine::Clamp01(o.orbitDamping * dt));
  m_transform->SetRotation(rot);
  m_transform->SetPosition(t->transform().position() + rot * engine::Vec3(0, 0, -m_orbitDistance));
}

}  // namespace tarmac
