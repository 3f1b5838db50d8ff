#pragma once
#include <string>

#include "platform/core/param_table.h"
#include "world/world_generator.h"

namespace tarmac {

struct StandInParams {
  std::string zoneScene;  // the zone scene this model stands in for ("scenes/City_A.json")
};

// The low-detail model of one zone, built from the zone's own scene file (so it always
// matches the zone): flat ground and plain building boxes for a city, coarse land and
// cones for the forest. Sits on the "ZoneLOD" layer, which nothing collides with.
class ZoneStandInGenerator : public WorldGenerator {
 public:
  StandInParams params;
  static const engine::ParamTable<StandInParams>& Fields();

 protected:
  Job MakeJob() override;
};

}  // namespace tarmac
