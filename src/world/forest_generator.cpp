#include "world/forest_generator.h"

#include "world/forest_mesher.h"

namespace tarmac {

const engine::ParamTable<ForestParams>& ForestGenerator::Fields() {
  static const engine::ParamTable<ForestParams> table = [] {
    engine::ParamTable<ForestParams> t;
    t.Add("seed", &ForestParams::seed)
        .Add("min", &ForestParams::min)
        .Add("max", &ForestParams::max)
        .Add("road", &ForestParams::road)
        .Add("river", &ForestParams::river)
        .Add("roadWidth", &ForestParams::roadWidth)
        .Add("hillHeight", &ForestParams::hillHeight)
        .Add("trees", &ForestParams::trees)
        .Add("cell", &ForestParams::cell);
    return t;
  }();
  return table;
}

WorldGenerator::Job ForestGenerator::MakeJob() {
  ForestParams p = params;
  return [p](const std::atomic<bool>& cancelled) { return BuildForestContent(PlanForest(p), cancelled); };
}

}  // namespace tarmac
