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
// an elevated static collider costs the physics several megabytes however small it is
// (measured with the traffic benchmark's peak memory), and the hills stand in the fields,
// well away from every road.
constexpr float HORIZON_M = 200.0f;

void AddHorizon(const CountryParams& p, const std::vector<ZoneFile>& zones,
                const std::vector<std::vector<engine::Vec3>>& roads, ContentBatcher& batch);

}  // namespace tarmac
