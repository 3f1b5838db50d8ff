#pragma once
#include "app/config_scenario_loader.h"
#include "platform/core/component.h"

namespace tarmac {

// On a low-detail model of the world: the zone scene that the model stands in for.
class ZoneLODInfo : public engine::Component {
 public:
  SceneIndex sceneIndex = -1;
};

}  // namespace tarmac
