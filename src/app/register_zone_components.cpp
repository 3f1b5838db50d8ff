/*
 * Exposes the zone streaming components and their settings to scene files, with the trigger mode's
 * names registered ahead of the trigger that uses them.
 */
#include "app/register_zone_components.h"

#include "app/gui_scenario_loader.h"
#include "app/lifeguard.h"
#include "app/zone_lod_info.h"
#include "app/zone_trigger.h"
#include "platform/core/component_registration.h"
#include "platform/core/component_registry.h"
#include "platform/core/field_traits.h"

namespace tarmac {

void RegisterZoneComponents(engine::ComponentRegistry& r) {
  // Position gives the value: "Unload" is third and stands for 2, so this list must keep the
  // enum's order.
  engine::EnumNames::Register<ZoneTrigger::ZoneTriggerMode>({"None", "Load", "Unload", "LoadingWait"});
  r.Register<ZoneTrigger>("ZoneTrigger")
      .Field("sceneIndex", &ZoneTrigger::sceneIndex, engine::FieldRange{-1, 64})
      .Field("isSubzone", &ZoneTrigger::isSubzone)
      .Field("triggerMode", &ZoneTrigger::triggerMode);
  // The range includes -1 because that is the member's default, meaning no zone assigned.
  r.Register<ZoneLODInfo>("ZoneLODInfo").Field("sceneIndex", &ZoneLODInfo::sceneIndex, engine::FieldRange{-1, 64});
  r.Register<GUI_ScenarioLoader>("GUI_ScenarioLoader").Field("pnWaitZoneLoad", &GUI_ScenarioLoader::pnWaitZoneLoad);
  r.Register<Lifeguard>("Lifeguard").Field("maxY", &Lifeguard::maxY, engine::FieldRange{-100000, 100000}).Field("flag", &Lifeguard::flag);
}

}  // namespace tarmac
