/*
 * Describes the camera-side components to the registry, pairing each text key with a member
 * pointer and giving some numeric fields a range. The names of two enums are registered first,
 * then the four components.
 */
#include "vehicle/register_camera_components.h"

#include "platform/core/component_registration.h"
#include "platform/core/field_traits.h"
#include "platform/render/camera.h"
#include "vehicle/car_camera_position.h"
#include "vehicle/car_steering_wheel.h"
#include "vehicle/curve_fov.h"
#include "vehicle/vehicle_varnel_camera_controller.h"

namespace tarmac {

void RegisterCameraComponents(engine::ComponentRegistry& r) {
  // The names carry no numbers, so their order is what ties them to the enum's values; a new name
  // has to go in the same place as its value.
  engine::EnumNames::Register<VehicleVarnelCameraController::Mode>({"Fixed", "SmoothFollow", "MouseOrbit"});
  engine::EnumNames::Register<CarCameraPosition::Positions>(
      {"None", "DriverSeat", "Bonnet", "LeftFrontWheel", "ThirdPerson"});

  // The key is a separate string from the member, so renaming a member in code need not change the
  // data that uses the key.
  r.Register<VehicleVarnelCameraController>("VehicleVarnelCameraController")
      .Field("mode", &VehicleVarnelCameraController::mode)
      .Field("target", &VehicleVarnelCameraController::target)
      .Field("targetFixedPosition", &VehicleVarnelCameraController::targetFixedPosition);
  r.Register<CarCameraPosition>("CarCameraPosition")
      .Field("overrideCullingMask", &CarCameraPosition::overrideCullingMask)
      .Field("cullingMaskOverrider", &CarCameraPosition::cullingMaskOverrider)
      .Field("cullingMaskOverrideSettings", &CarCameraPosition::cullingMaskOverrideSettings)
      .Field("position", &CarCameraPosition::position)
      .Field("cameraMode", &CarCameraPosition::cameraMode)
      .Field("smoothTarget", &CarCameraPosition::smoothTarget)
      .Field("jointTransform", &CarCameraPosition::jointTransform);
  r.Register<CurveFOV>("CurveFOV")
      .Field("fovAnimationCurve", &CurveFOV::fovAnimationCurve)
      .Field("speedMaxFOV", &CurveFOV::speedMaxFOV, engine::FieldRange{0, 1000});
  // The wheelAngleMax range equals the one CarStatus gives steeringWheelMax, 0 to 3600.
  r.Register<CarSteeringWheel>("CarSteeringWheel")
      .Field("wheelAngleMax", &CarSteeringWheel::wheelAngleMax, engine::FieldRange{0, 3600})
      .Field("speedRotateBack", &CarSteeringWheel::speedRotateBack, engine::FieldRange{0, 100000});
}

}  // namespace tarmac
