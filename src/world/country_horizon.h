#pragma once
#include <vector>

#include "world/country_generator.h"
#include "world/generated_content.h"
#include "world/zone_files.h"

namespace tarmac {

// The fields' horizon: a belt of low grassy hills with trees on their crests round every
// zone, their middles about `HORIZON_M` out from its edge (well within the fog's reach
// from the zone's outer streets), kept clear of the roads, the side roads' gaps and the
// other zones. Each hill is 50 triangles with a few far conifers, and has no collider:
// the hills stand in the fields, well away from every road, and colliders on them (even
// one small triangle a hill) raised the traffic benchmark's peak memory by megabytes.
constexpr float HORIZON_M = 200.0f;

void AddHorizon(const CountryParams& p, const std::vector<ZoneFile>& zones,
                const std::vector<std::vector<engine::Vec3>>& roads, ContentBatcher& batch);

}  // namespace tarmac
