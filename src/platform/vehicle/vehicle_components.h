#pragma once

namespace engine {

class ComponentRegistry;

// Registers VehiclePhysics, VehicleDamage and VehicleAudio with their scene-file fields.
void RegisterVehicleComponents(ComponentRegistry& registry);

}  // namespace engine
