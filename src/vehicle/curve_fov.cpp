#include "vehicle/curve_fov.h"

#include "platform/render/camera.h"
#include "platform/vehicle/vehicle_physics.h"
#include "vehicle/car_status.h"

namespace tarmac {

void CurveFOV::Start() {
  if (!camera.Get()) camera = GetComponent<engine::Camera>();
}

void CurveFOV::Update() {
  const CarStatus* status = carStatus.Get();
  engine::Camera* cam = camera.Get();
  if (!status || !cam) return;
  const engine::VehiclePhysics* car = status->vehicleController.Get();
  if (!car) return;
  // Reversing gives a negative argument; the curve holds its first key there.
  const float t = speedMaxFOV != 0.0f ? car->speed() / speedMaxFOV : 0.0f;
  cam->fieldOfView = fovAnimationCurve.Evaluate(t);
}

}  // namespace tarmac
