#pragma once
#include "platform/core/param_table.h"
#include "world/world_generator.h"

namespace tarmac {

struct ParkParams {
  int seed = 1;
  engine::Vec2 min{0, 0};  // the lawn the park fills (x, z), inside its block's pavements
  engine::Vec2 max{70, 70};
  float groundY = 0.15f;   // the block's lawn height
  int trees = 36;
};

// A city park for a subzone scene: paths in a ring and a cross, a pond with a fountain,
// trees and bushes, and benches and lamps along the paths as breakable props.
class ParkGenerator : public WorldGenerator {
 public:
  ParkParams params;
  static const engine::ParamTable<ParkParams>& Fields();

 protected:
  Job MakeJob() override;
  std::string CheckSettings() const override;
};

}  // namespace tarmac
