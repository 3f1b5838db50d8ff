#pragma once
// Minimal form: what the HUD's camera button calls on a camera anchor. The
// camera-positions work of issue 7 completes this class: until then applying and undoing
// a position changes nothing on the camera.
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

  void SetCameraInThisPosition(engine::Camera* /*camera*/) {}
  void UndoCameraSettings(engine::Camera* /*camera*/) {}
};

}  // namespace tarmac
