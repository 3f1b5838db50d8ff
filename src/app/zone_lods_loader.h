#pragma once
#include <vector>

#include "app/config_scenario_loader.h"
#include "app/zone_lod_info.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace tarmac {

// Shows the low-detail model of every zone except the one just loaded, and all of them
// just before a zone goes away, so the horizon never has a hole in it.
class ZoneLODsLoader : public engine::Component {
 public:
  // One entry per low-detail model (set in the scene).
  std::vector<engine::Ref<ZoneLODInfo>> zoneLODs;

  void Start() override;
  void OnZoneLoaded(SceneIndex sceneIndex);
  void LoadAllLODs();

  // The zone last reported loaded (-1 before any or after LoadAllLODs).
  SceneIndex lastLoadedZone = -1;
};

}  // namespace tarmac
