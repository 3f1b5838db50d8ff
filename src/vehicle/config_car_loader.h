#pragma once
#include "platform/core/component.h"
#include "platform/core/field_traits.h"
#include "platform/core/math.h"

namespace tarmac {

// The car loader's values from the start scene; code never writes them.
class Config_CarLoader : public engine::Component {
 public:
  // The player car: CarStatus, VehiclePhysics, VehicleVarnelInput, Rigidbody,
  // VehicleDamage and VehicleAudio on its root.
  engine::TemplateRef playerCarTemplate;
  // Start placement outside checkpoint mode: world metres and Euler degrees.
  engine::Vec3 carPostitionInitialSpawnPoint{0.0f};
  engine::Vec3 carEulerRotationInitialSpawnPoint{0.0f};
};

}  // namespace tarmac
