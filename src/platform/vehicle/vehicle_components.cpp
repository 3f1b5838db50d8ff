/*
 * Passes the registry to each vehicle component's own Register, where that component's name and
 * fields are declared.
 */
#include "platform/vehicle/vehicle_components.h"

#include "platform/vehicle/vehicle_audio.h"
#include "platform/vehicle/vehicle_damage.h"
#include "platform/vehicle/vehicle_physics.h"

namespace engine {

void RegisterVehicleComponents(ComponentRegistry& registry) {
  VehiclePhysics::Register(registry);
  VehicleDamage::Register(registry);
  VehicleAudio::Register(registry);
}

}  // namespace engine
