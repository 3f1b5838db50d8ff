#pragma once
#include <string>
#include <vector>

#include "platform/core/param_table.h"
#include "world/world_generator.h"

namespace tarmac {

// Settings of the persistent world's land: the ground around the zones and the roads
// that join them.
struct CountryParams {
  int seed = 1;
  engine::Vec2 min{-1100, -700};  // the world's ground (x, z)
  engine::Vec2 max{2500, 2300};
  // Zone scenes whose rectangles the ground leaves to them (they bring their own).
  std::vector<std::string> zoneScenes;
  // Control points of each road between the zones; each starts and ends where a zone's
  // road meets the zone's edge.
  std::vector<std::vector<engine::Vec3>> roads;
  float roadWidth = 11.0f;
  // Where a side road leaves (the workshop's drive): no guard rail within 14 m.
  std::vector<engine::Vec3> railGaps;
  int trees = 1300;
};

// The persistent world's land: fields and meadows around the zones, woods, and the
// roads between the zones with their paint and guard rails. The ground's collider also
// runs under the flat zones (so a car never drops through while a city loads) but
// leaves the forest's rectangle to the forest's terrain.
class CountryGenerator : public WorldGenerator {
 public:
  CountryParams params;

  static const engine::ParamTable<CountryParams>& Fields();
  // The roads as driven: the control points smoothed and sampled every few metres.
  static std::vector<std::vector<engine::Vec3>> RoadLines(const CountryParams& params);

 protected:
  Job MakeJob() override;
  std::string CheckSettings() const override;
};

}  // namespace tarmac
