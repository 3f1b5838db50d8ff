#pragma once
#include "platform/core/component_registry.h"

namespace tarmac {

// The driving camera, the car's camera anchors, the speed-widened view and the
// on-screen steering wheel.
void RegisterCameraComponents(engine::ComponentRegistry& r);

}  // namespace tarmac
