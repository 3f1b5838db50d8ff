/*
 * Applies one anchor to a camera: its parent, its layer mask and its controller's mode and target.
 * The driver's seat switches the controller off and ties the camera to a joint; other positions
 * switch it on under the player's car. The old mask is saved in this object, so the undo must be
 * called on the same anchor that was applied.
 */
#include "vehicle/car_camera_position.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "vehicle/manager_car_loader.h"

namespace tarmac {

void CarCameraPosition::SetCameraInThisPosition(engine::Camera* camera) {
  engine::Log::Info("EIEIEIEI!!! CAMBIANDO DE CAMARA!");
  if (!camera) return;
  VehicleVarnelCameraController* controller = camera->GetComponent<VehicleVarnelCameraController>();
  engine::Transform& cam = camera->transform();

  if (position == Positions::DriverSeat) {
    if (controller) {
      controller->mode = cameraMode;
      controller->targetFixedPosition = gameObject();
    }
    if (overrideCullingMask) OverrideCullingMask(*camera);
    if (controller) controller->SetEnabled(false);
    // The camera keeps its world rotation and from now on turns with the seat's joint.
    if (engine::GameObject* joint = jointTransform.Get()) {
      cam.SetParent(&joint->transform(), true);
      // Reparenting kept the world position, so this is what moves the camera onto the joint.
      cam.SetLocalPosition({0, 0, 0});
    } else {
      engine::Log::Warning("Driver seat camera position without a joint: the camera stays where it is");
    }
    return;
  }

  // A driver's seat chosen earlier may have left the controller disabled.
  if (controller) controller->SetEnabled(true);
  Manager_CarLoader* loader = Manager_CarLoader::instance();
  if (engine::GameObject* car = loader ? loader->playerCar() : nullptr) cam.SetParent(&car->transform(), true);
  if (controller) {
    controller->mode = cameraMode;
    if (cameraMode == VehicleVarnelCameraController::Mode::SmoothFollow && smoothTarget.Get()) {
      controller->target = smoothTarget;
    } else {
      controller->targetFixedPosition = gameObject();
    }
  }
  if (overrideCullingMask) OverrideCullingMask(*camera);
}

void CarCameraPosition::UndoCameraSettings(engine::Camera* camera) {
  // Without an override no mask was saved, so the camera's own must not be touched.
  if (!camera || !overrideCullingMask) return;
  camera->cullingMask = static_cast<std::uint32_t>(originalCameraCullingMask);
}

void CarCameraPosition::OverrideCullingMask(engine::Camera& camera) {
  // Has to come before the change; a second call without an undo between would save the altered
  // mask instead.
  originalCameraCullingMask = static_cast<std::int32_t>(camera.cullingMask);
  std::uint32_t mask = camera.cullingMask;
  const engine::Layers& layers = engine().layers();
  // Only named layers are decided here; a bit for an unnamed layer means nothing.
  for (int layer = 0; layer < engine::Layers::COUNT; ++layer) {
    if (layers.LayerToName(layer).empty()) continue;
    const std::uint32_t bit = 1u << layer;
    // With overrider 6 and settings 2, layer 1 is switched on, layer 2 off, and the others keep
    // their bit.
    if (!(cullingMaskOverrider & bit)) continue;
    if (cullingMaskOverrideSettings & bit) {
      mask |= bit;
    } else {
      mask &= ~bit;
    }
  }
  camera.cullingMask = mask;
}

}  // namespace tarmac
