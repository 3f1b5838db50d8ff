#pragma once
// Minimal form for the zone routines: the zone-streaming issue completes it (the list of
// low-detail models and registering itself with the scenario loader).
#include "app/config_scenario_loader.h"
#include "platform/core/component.h"

namespace tarmac {

// Shows the low-detail model of every zone except the one just loaded.
class ZoneLODsLoader : public engine::Component {
 public:
  void OnZoneLoaded(SceneIndex sceneIndex);
  void LoadAllLODs();

  // The zone last reported loaded (-1 before any), so the routine can be checked.
  SceneIndex lastLoadedZone = -1;
};

}  // namespace tarmac
