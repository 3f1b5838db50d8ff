#pragma once
#include <atomic>

#include "world/forest_layout.h"
#include "world/generated_content.h"

namespace tarmac {

// The forest's geometry, colliders and trees: faceted terrain coloured by height and
// slope, the winding road with shoulders and paint, the bridge over the river, the water,
// trees, bushes and rocks. Runs on a worker thread.
GeneratedContent BuildForestContent(const ForestPlan& plan, const std::atomic<bool>& cancelled);

// The stand-in: coarse terrain a little below the real one, one small cone inside each
// second tree, the road.
void AddForestStandIn(const ForestPlan& plan, ContentBatcher& out);

}  // namespace tarmac
