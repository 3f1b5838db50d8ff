#pragma once
#include <vector>

#include "world/country_generator.h"
#include "world/generated_content.h"
#include "world/zone_files.h"

namespace tarmac {

// The fields' horizon: a belt of low grassy hills with trees on their crests round every
// zone, their middles about `HORIZON_M` out from its edge (well within the fog's reach
// from the zone's outer streets), kept clear of the roads, the side roads' gaps and the
// other zones. Each hill is about a hundred triangles with a matching collider, so a car
// that drives out to one climbs it instead of passing through.
constexpr float HORIZON_M = 200.0f;

void AddHorizon(const CountryParams& p, const std::vector<ZoneFile>& zones,
                const std::vector<std::vector<engine::Vec3>>& roads, ContentBatcher& batch, GeneratedContent& out);

}  // namespace tarmac
