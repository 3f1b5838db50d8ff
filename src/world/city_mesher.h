#pragma once
#include <atomic>

#include "world/city_layout.h"
#include "world/generated_content.h"

namespace engine {
class MeshBuilder;
}

namespace tarmac {

// Turns a city plan into geometry, colliders and prop sites: streets with their paint,
// pavements and kerbs, buildings with window bands and roofs, street trees, hoardings,
// the tunnel under its deck and the verge. Runs on a worker thread.
GeneratedContent BuildCityContent(const CityPlan& plan, const std::atomic<bool>& cancelled);

// The low-detail stand-in of a city for the persistent world: its ground as one flat
// patch just below the real one and every building as a plain box a little inside the
// real building, so that both can be drawn at once without fighting.
void AddCityStandIn(const CityPlan& plan, class ContentBatcher& out);

// A building: its facades (window texture coordinates) into `facade`, roof, roof plant
// and downtown's lobbies into `solid`. Walls a neighbour hides are left out.
void AddBuildingMesh(engine::MeshBuilder& facade, engine::MeshBuilder& solid, const CityPlan::Building& building, int style);

// Horizontal ground split into cells of at most `cell` metres (the fog is worked out
// per vertex, so big faces need vertices inside them).
void AddGroundTiles(engine::MeshBuilder& b, float x0, float z0, float x1, float z1, float y, const engine::Color& color,
                    float cell = 16.0f);

}  // namespace tarmac
