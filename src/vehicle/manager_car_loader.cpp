#include "vehicle/manager_car_loader.h"

#include "platform/core/log.h"

namespace tarmac {

bool Manager_CarLoader::InstantiatePlayerCar(engine::Vec3 position, engine::Vec3 rotationInEulerAngles) {
  ++instantiateCalls;
  lastPosition = position;
  lastEulerRotation = rotationInEulerAngles;
  // No car template yet: nothing is created, and callers see no car.
  return false;
}

bool Manager_CarLoader::InstantiatePlayerCarAtStartPoint() {
  ++startPointCalls;
  return false;
}

}  // namespace tarmac
