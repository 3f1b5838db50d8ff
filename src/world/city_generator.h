#pragma once
#include "world/city_layout.h"
#include "platform/core/param_table.h"
#include "world/world_generator.h"

namespace tarmac {

// A city zone from a seed: streets, pavements, buildings, street furniture, the tunnel.
// Its settings are the CityParams fields of the scene file; the object stays at the origin
// (the settings hold world positions).
class CityGenerator : public WorldGenerator {
 public:
  CityParams params;

  static const engine::ParamTable<CityParams>& Fields();
  // The plan these settings give (cheap: no geometry).
  CityPlan Plan() const { return PlanCity(params); }

 protected:
  Job MakeJob() override;
  std::string CheckSettings() const override;
};

}  // namespace tarmac
