/*
 * Registers itself with the scenario loader on waking; the wait panel's switch also sets the time
 * scale, even when no panel is assigned.
 */
#include "app/gui_scenario_loader.h"

#include "app/manager_scenario_loader.h"
#include "platform/core/engine.h"

namespace tarmac {

void GUI_ScenarioLoader::Awake() {
  if (Manager_ScenarioLoader* loader = Manager_ScenarioLoader::instance()) loader->gui = this;
}

void GUI_ScenarioLoader::SetActiveWaitPanel(bool active) {
  if (pnWaitZoneLoad) pnWaitZoneLoad->SetActive(active);
  engine().time().SetTimeScale(active ? 0.0f : 1.0f);
}

}  // namespace tarmac
