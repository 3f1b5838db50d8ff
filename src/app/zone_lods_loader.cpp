#include "app/zone_lods_loader.h"

namespace tarmac {

void ZoneLODsLoader::OnZoneLoaded(SceneIndex sceneIndex) { lastLoadedZone = sceneIndex; }

void ZoneLODsLoader::LoadAllLODs() { lastLoadedZone = -1; }

}  // namespace tarmac
