/*
 * Exposes the forest's settings under their scene-file names, checks them against the shared area
 * limits, and wraps planning and meshing into one job.
 */
#include "world/forest_generator.h"

#include "world/area_limits.h"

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
        .Add("roadWidth", &ForestParams::roadWidth, {1, 100})
        .Add("hillHeight", &ForestParams::hillHeight, {0, 1000})
        .Add("trees", &ForestParams::trees, {0, 100000})
        .Add("cell", &ForestParams::cell, {1, 1000});
    return t;
  }();
  return table;
}

std::string ForestGenerator::CheckSettings() const {
  // An empty string means the settings passed and goes back unprefixed.
  const std::string why = AreaLimits::CheckForest(params);
  return why.empty() ? why : "component ForestGenerator: " + why;
}

WorldGenerator::Job ForestGenerator::MakeJob() {
  // The job holds its own copy, so later edits to params don't reach it. Cancelling is noticed
  // only in BuildForestContent, after PlanForest has finished.
  ForestParams p = params;
  return [p](const std::atomic<bool>& cancelled) { return BuildForestContent(PlanForest(p), cancelled); };
}

}  // namespace tarmac
