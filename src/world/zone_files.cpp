/*
 * Reads a zone's generator settings and its ground rectangle out of the scene file. Each failing
 * step leaves a message starting with the path in error and returns before city or forest is set,
 * so a failed read carries no settings. A scene holding both generators is read as a city.
 */
#include "world/zone_files.h"

#include "world/area_limits.h"
#include "world/city_generator.h"
#include "world/forest_generator.h"
#include "platform/core/template_library.h"

namespace tarmac {

ZoneFile ReadZoneFile(engine::TemplateLibrary& library, const std::string& path) {
  ZoneFile zone;
  zone.path = path;
  std::string err;
  auto doc = library.Read(path, &err);
  if (!doc) {
    zone.error = path + ": " + err;
    return zone;
  }
  if (const nlohmann::json* c = engine::FindComponentEntry(*doc, "CityGenerator")) {
    CityParams p;
    if (!CityGenerator::Fields().Read(p, *c, err)) {
      zone.error = path + ": CityGenerator " + err;
      return zone;
    }
    if (const std::string why = AreaLimits::CheckCity(p); !why.empty()) {
      zone.error = path + ": CityGenerator: " + why;
      return zone;
    }
    // City settings are planned just to learn the bounds; the plan itself is dropped, and callers
    // that need it run PlanCity again.
    CityPlan plan = PlanCity(p);
    zone.minX = plan.minX;
    zone.maxX = plan.maxX;
    zone.minZ = plan.minZ;
    zone.maxZ = plan.maxZ;
    zone.city = p;
  } else if (const nlohmann::json* f = engine::FindComponentEntry(*doc, "ForestGenerator")) {
    ForestParams p;
    if (!ForestGenerator::Fields().Read(p, *f, err)) {
      zone.error = path + ": ForestGenerator " + err;
      return zone;
    }
    if (const std::string why = AreaLimits::CheckForest(p); !why.empty()) {
      zone.error = path + ": ForestGenerator: " + why;
      return zone;
    }
    // The forest's corners are 2D points, so their y is the ground plane's z.
    zone.minX = p.min.x;
    zone.maxX = p.max.x;
    zone.minZ = p.min.y;
    zone.maxZ = p.max.y;
    zone.forest = p;
  } else {
    zone.error = path + ": no CityGenerator or ForestGenerator";
  }
  return zone;
}

}  // namespace tarmac
