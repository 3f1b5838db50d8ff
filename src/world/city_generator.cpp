/*
 * Ties a city's settings to the job that plans it and then builds its content. The parameter table
 * gives ranges to single fields, while CheckSettings judges the values in combination.
 */
#include "world/city_generator.h"

#include "world/area_limits.h"

#include "world/city_mesher.h"

namespace tarmac {

const engine::ParamTable<CityParams>& CityGenerator::Fields() {
  static const engine::ParamTable<CityParams> table = [] {
    engine::ParamTable<CityParams> t;
    t.Add("seed", &CityParams::seed)
        .Add("center", &CityParams::center)
        .Add("blocksX", &CityParams::blocksX, {1, 32})
        .Add("blocksZ", &CityParams::blocksZ, {1, 32})
        .Add("blockSize", &CityParams::blockSize, {5, 1000})
        .Add("roadWidth", &CityParams::roadWidth, {1, 100})
        .Add("sidewalkWidth", &CityParams::sidewalkWidth, {0, 50})
        .Add("margin", &CityParams::margin, {0, 2000})
        .Add("minHeight", &CityParams::minHeight, {0, 500})
        .Add("maxHeight", &CityParams::maxHeight, {0, 500})
        .Add("style", &CityParams::style, {0, 1})
        .Add("exits", &CityParams::exits)
        .Add("openBlocks", &CityParams::openBlocks)
        .Add("reservedBlocks", &CityParams::reservedBlocks)
        .Add("tunnelAxis", &CityParams::tunnelAxis, {-1, 1})
        .Add("tunnelLine", &CityParams::tunnelLine, {0, 32})
        .Add("tunnelSegment", &CityParams::tunnelSegment, {0, 32});
    return t;
  }();
  return table;
}

std::string CityGenerator::CheckSettings() const {
  // An empty reason means the settings pass, so it goes back without the prefix.
  const std::string why = AreaLimits::CheckCity(params);
  return why.empty() ? why : "component CityGenerator: " + why;
}

WorldGenerator::Job CityGenerator::MakeJob() {
  // The job captures this copy, so later changes to `params` don't reach it. Only the build step
  // gets `cancelled`; planning runs to its end.
  CityParams p = params;
  return [p](const std::atomic<bool>& cancelled) { return BuildCityContent(PlanCity(p), cancelled); };
}

}  // namespace tarmac
