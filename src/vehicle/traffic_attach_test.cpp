/*
 * Looks up the player car once, in Start, and hangs this object under the root of the car's
 * hierarchy.
 */
#include "vehicle/traffic_attach_test.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "vehicle/manager_car_loader.h"

namespace tarmac {

void TrafficAttachTest::Start() {
  Manager_CarLoader* loader = Manager_CarLoader::instance();
  engine::GameObject* car = loader ? loader->playerCar() : nullptr;
  if (!car) {
    engine::Log::Warning(std::string(WARNING_NO_CAR) + gameObject()->name(), gameObject());
    return;
  }
  transform().SetParent(car->transform().root(), true);
  // Set after the parenting because both are relative to the new parent; the local rotation is not
  // reset.
  transform().SetLocalScale(engine::Vec3(1.0f));
  transform().SetLocalPosition(engine::Vec3(0.0f));
}

}  // namespace tarmac
