#pragma once
#include "world/forest_layout.h"
#include "platform/core/param_table.h"
#include "world/world_generator.h"

namespace tarmac {

// The forest zone from a seed: hills, the winding road and its bridge, trees. Its
// settings are the ForestParams fields of the scene file; the object stays at the origin.
class ForestGenerator : public WorldGenerator {
 public:
  ForestParams params;

  static const engine::ParamTable<ForestParams>& Fields();

 protected:
  Job MakeJob() override;
  std::string CheckSettings() const override;
};

}  // namespace tarmac
