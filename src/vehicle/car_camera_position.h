#pragma once
// One of the car's camera anchors: how the main camera behaves while the HUD's camera
// button has this anchor chosen.
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "vehicle/vehicle_varnel_camera_controller.h"

namespace engine {
class Camera;
}

namespace tarmac {

class CarCameraPosition : public engine::Component {
 public:
  enum class Positions : std::int32_t { None = 0, DriverSeat = 1, Bonnet = 2, LeftFrontWheel = 3, ThirdPerson = 4 };

  bool overrideCullingMask = false;
  std::uint32_t cullingMaskOverrider = 0;
  std::uint32_t cullingMaskOverrideSettings = 0;
  std::int32_t originalCameraCullingMask = 0;
  Positions position = Positions::None;
  VehicleVarnelCameraController::Mode cameraMode = VehicleVarnelCameraController::Mode::SmoothFollow;
  engine::Ref<engine::GameObject> smoothTarget;
  engine::Ref<engine::GameObject> jointTransform;

  void SetCameraInThisPosition(engine::Camera* camera);
  // Puts back the layer mask this position changed; the controller and the camera's
  // parent are left for the next position to set.
  void UndoCameraSettings(engine::Camera* camera);

 private:
  void OverrideCullingMask(engine::Camera& camera);
};

}  // namespace tarmac
