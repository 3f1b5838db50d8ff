#pragma once
#include <vector>

#include "platform/core/math.h"

namespace tarmac {

// Settings of the forest zone, as its ForestGenerator holds them in the scene file.
struct ForestParams {
  int seed = 1;
  engine::Vec2 min{-300, 800};  // the zone's rectangle on the ground plane (x, z)
  engine::Vec2 max{1700, 1500};
  // Control points of the winding road (x and z; heights follow the land) and of the
  // river it crosses on a bridge.
  std::vector<engine::Vec3> road;
  std::vector<engine::Vec3> river;
  float roadWidth = 8.0f;
  float hillHeight = 36.0f;
  int trees = 2600;
  float cell = 12.5f;  // terrain grid spacing
};

// The forest worked out from its settings: land heights, the road and river lines.
struct ForestPlan {
  static constexpr float RIVER_BED = -6.0f;
  static constexpr float WATER_LEVEL = -3.6f;
  static constexpr float EDGE_FADE = 140.0f;  // the land flattens to 0 towards the zone's edge

  ForestParams params;
  int nx = 0, nz = 0;           // grid cells
  std::vector<float> heights;   // (nx + 1) * (nz + 1), row by row along x
  std::vector<engine::Vec3> roadLine;   // centre line every few metres, with the road's height
  std::vector<engine::Vec3> riverLine;
  // Road points [bridgeFrom, bridgeTo] run over the bridge; -1 when the road crosses no river.
  int bridgeFrom = -1, bridgeTo = -1;
  struct Tree {
    engine::Vec3 position;
    float scale;
    int kind;  // 0 conifer, 1 dark conifer, 2 broadleaf, 3 autumn broadleaf, 4 bush, 5 rock
  };
  std::vector<Tree> trees;

  float HeightAtVertex(int i, int j) const { return heights[size_t(j) * (nx + 1) + i]; }
  engine::Vec3 Vertex(int i, int j) const;
  // The land's height at a point, as the terrain mesh has it (its two triangles per cell).
  float GroundHeight(float x, float z) const;
  // How wooded the land is at a point, 0 (meadow) to 1 (deep wood).
  float WoodDensity(float x, float z) const;
};

ForestPlan PlanForest(const ForestParams& params);

// A centripetal-free Catmull-Rom through the control points, sampled every `step` metres
// on the ground plane (y taken from the points).
std::vector<engine::Vec3> SmoothPath(const std::vector<engine::Vec3>& control, float step);
// Distance on the ground plane from p to a polyline.
float DistanceToLine(const std::vector<engine::Vec3>& line, engine::Vec3 p);

}  // namespace tarmac
