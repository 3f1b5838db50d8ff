/*
 * Builds the low-detail content for one zone. MakeJob captures a copy of the settings and a
 * pointer to the template library, so the job does not touch the component; the job then reads the
 * zone file, plans the layout again and batches its simplified meshes.
 */
#include "world/zone_stand_in_generator.h"

#include "world/city_mesher.h"
#include "world/forest_mesher.h"
#include "world/zone_files.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace tarmac {

const engine::ParamTable<StandInParams>& ZoneStandInGenerator::Fields() {
  static const engine::ParamTable<StandInParams> table = [] {
    engine::ParamTable<StandInParams> t;
    t.Add("zoneScene", &StandInParams::zoneScene);
    return t;
  }();
  return table;
}

WorldGenerator::Job ZoneStandInGenerator::MakeJob() {
  StandInParams p = params;
  engine::TemplateLibrary* library = &engine().templates();
  return [p, library](const std::atomic<bool>&) {
    GeneratedContent out;
    ZoneFile zone = ReadZoneFile(*library, p.zoneScene);
    if (!zone.ok()) {
      engine::Log::Warning("ZoneStandInGenerator: " + zone.error);
      // An unreadable zone gives empty content and a warning.
      return out;
    }
    ContentBatcher batch(256.0f);
    if (zone.city) AddCityStandIn(PlanCity(*zone.city), batch);
    if (zone.forest) AddForestStandIn(PlanForest(*zone.forest), batch);
    batch.BuildInto(out);
    return out;
  };
}

}  // namespace tarmac
