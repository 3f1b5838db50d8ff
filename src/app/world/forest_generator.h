#pragma once
#include "app/world/forest_layout.h"
#include "app/world/param_table.h"
#include "app/world/world_generator.h"

namespace tarmac {

// The forest zone from a seed: hills, the winding road and its bridge, trees. Its
// settings are the ForestParams fields of the scene file; the object stays at the origin.
class ForestGenerator : public WorldGenerator {
 public:
  ForestParams params;

  static const ParamTable<ForestParams>& Fields();

 protected:
  Job MakeJob() override;
};

}  // namespace tarmac
