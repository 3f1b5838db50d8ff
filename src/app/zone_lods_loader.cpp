#include "app/zone_lods_loader.h"

#include "app/manager_scenario_loader.h"
#include "platform/core/game_object.h"

namespace tarmac {

void ZoneLODsLoader::Start() {
  if (Manager_ScenarioLoader* loader = Manager_ScenarioLoader::instance()) loader->zoneLODsLoader = this;
}

void ZoneLODsLoader::OnZoneLoaded(SceneIndex sceneIndex) {
  lastLoadedZone = sceneIndex;
  // Only the model of the zone just loaded goes; zones still loaded keep theirs shown.
  for (auto& lod : zoneLODs)
    if (ZoneLODInfo* info = lod.Get()) info->gameObject()->SetActive(info->sceneIndex != sceneIndex);
}

void ZoneLODsLoader::LoadAllLODs() {
  lastLoadedZone = -1;
  for (auto& lod : zoneLODs)
    if (ZoneLODInfo* info = lod.Get()) info->gameObject()->SetActive(true);
}

}  // namespace tarmac
