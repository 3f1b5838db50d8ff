#include "world/city_generator.h"

#include "world/city_mesher.h"

namespace tarmac {

const engine::ParamTable<CityParams>& CityGenerator::Fields() {
  static const engine::ParamTable<CityParams> table = [] {
    engine::ParamTable<CityParams> t;
    t.Add("seed", &CityParams::seed)
        .Add("center", &CityParams::center)
        .Add("blocksX", &CityParams::blocksX)
        .Add("blocksZ", &CityParams::blocksZ)
        .Add("blockSize", &CityParams::blockSize)
        .Add("roadWidth", &CityParams::roadWidth)
        .Add("sidewalkWidth", &CityParams::sidewalkWidth)
        .Add("margin", &CityParams::margin)
        .Add("minHeight", &CityParams::minHeight)
        .Add("maxHeight", &CityParams::maxHeight)
        .Add("style", &CityParams::style)
        .Add("exits", &CityParams::exits)
        .Add("openBlocks", &CityParams::openBlocks)
        .Add("reservedBlocks", &CityParams::reservedBlocks)
        .Add("tunnelAxis", &CityParams::tunnelAxis)
        .Add("tunnelLine", &CityParams::tunnelLine)
        .Add("tunnelSegment", &CityParams::tunnelSegment);
    return t;
  }();
  return table;
}

WorldGenerator::Job CityGenerator::MakeJob() {
  CityParams p = params;
  return [p](const std::atomic<bool>& cancelled) { return BuildCityContent(PlanCity(p), cancelled); };
}

}  // namespace tarmac
