/*
 * Finds the spawn point first, then registers with the loader, which thus receives a filled-in
 * zone.
 */
#include "app/info_zone.h"

#include "app/manager_scenario_loader.h"
#include "platform/core/engine.h"

namespace tarmac {

void InfoZone::Start() {
  spawnPoint = engine().FindWithTag(SPAWN_POINT_TAG);
  if (Manager_ScenarioLoader* loader = Manager_ScenarioLoader::instance()) loader->SetLastInfoZone(this);
}

}  // namespace tarmac
