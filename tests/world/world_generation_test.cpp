// The world's generators as plain functions: a seed always builds the same city, the
// lane graph joins junctions and zone edges the way traffic needs, the forest road meets
// the land and the roads outside.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "world/city_layout.h"
#include "world/city_mesher.h"
#include "world/forest_layout.h"
#include "world/lane_graph_builder.h"

namespace tarmac {
namespace {

using engine::Vec3;

CityParams SmallCity() {
  CityParams p;
  p.seed = 42;
  p.blocksX = 2;
  p.blocksZ = 2;
  p.exits = {"east 1"};
  return p;
}

TEST(WorldGeneration, ASeedAlwaysBuildsTheSameCity) {
  CityParams p;
  p.seed = 7;
  CityPlan a = PlanCity(p), b = PlanCity(p);
  ASSERT_EQ(a.buildings.size(), b.buildings.size());
  ASSERT_GT(a.buildings.size(), 50u);
  for (size_t i = 0; i < a.buildings.size(); ++i) {
    EXPECT_EQ(a.buildings[i].base, b.buildings[i].base);
    EXPECT_EQ(a.buildings[i].size, b.buildings[i].size);
  }
  std::atomic<bool> no{false};
  EXPECT_EQ(BuildCityContent(a, no).triangles, BuildCityContent(b, no).triangles);
  p.seed = 8;
  CityPlan c = PlanCity(p);
  bool differs = c.buildings.size() != a.buildings.size();
  for (size_t i = 0; !differs && i < a.buildings.size(); ++i) differs = c.buildings[i].size != a.buildings[i].size;
  EXPECT_TRUE(differs) << "another seed gave the same city";
}

TEST(WorldGeneration, JunctionsConnectEveryArmButBackTheWayTheCarCame) {
  LaneGraphBuilder builder;
  CityPlan plan = PlanCity(SmallCity());
  builder.AddCity(plan);
  auto g = builder.Finish();
  // The middle junction of a 2 x 2 city has four arms: four ways in, three ways out of each.
  const Vec3 centre = plan.junctions[4];
  int connectors = 0;
  for (const engine::Lane& lane : g->lanes) {
    if (!lane.junction) continue;
    Vec3 from = lane.points.front(), to = lane.points.back();
    if (glm::length(from - centre) > 12 || glm::length(to - centre) > 12) continue;
    ++connectors;
    // A U-turn would leave on the arm it arrived by: both ends on the same side of the centre.
    Vec3 a = glm::normalize(Vec3(from.x - centre.x, 0, from.z - centre.z));
    Vec3 b = glm::normalize(Vec3(to.x - centre.x, 0, to.z - centre.z));
    EXPECT_LT(glm::dot(a, b), 0.9f) << "U-turn connector";
  }
  EXPECT_EQ(connectors, 12);
  for (const engine::Lane& lane : g->lanes)
    for (int next : lane.successors) EXPECT_LT(glm::length(lane.points.back() - g->lanes[next].points.front()), 1e-3f);
}

// The street signs stand on the pavement a few metres before the junction that the near
// lane's traffic drives to, on that traffic's right, facing it; the cones keep to the
// pavement too. Checked against the lanes the traffic drives.
TEST(WorldGeneration, StreetSignsFaceTheTrafficBeforeAJunctionAndConesStayOffTheRoad) {
  CityParams p;
  p.seed = 7;
  CityPlan plan = PlanCity(p);
  LaneGraphBuilder builder;
  builder.AddCity(plan);
  auto g = builder.Finish();
  struct Nearest {
    float distance = 1e9f;
    Vec3 point{0}, direction{0}, laneEnd{0};
  };
  auto nearest = [&](Vec3 at) {
    Nearest n;
    for (const engine::Lane& lane : g->lanes) {
      if (lane.junction) continue;
      for (size_t i = 0; i + 1 < lane.points.size(); ++i) {
        const Vec3 a(lane.points[i].x, 0, lane.points[i].z), b(lane.points[i + 1].x, 0, lane.points[i + 1].z);
        const Vec3 q(at.x, 0, at.z);
        const float t = std::clamp(glm::dot(q - a, b - a) / glm::dot(b - a, b - a), 0.0f, 1.0f);
        const Vec3 on = a + (b - a) * t;
        if (glm::length(q - on) < n.distance)
          n = {glm::length(q - on), on, glm::normalize(b - a), Vec3(lane.points.back().x, 0, lane.points.back().z)};
      }
    }
    return n;
  };
  int signs = 0, cones = 0;
  for (const CityPlan::Prop& prop : plan.props) {
    if (prop.kind != CityPlan::PropKind::Sign && prop.kind != CityPlan::PropKind::Cone) continue;
    const Nearest lane = nearest(prop.position);
    // The lane's centre is half a road's width minus half a lane from the kerb: 2.5 m here.
    EXPECT_GT(lane.distance, 2.9f) << "a prop on the road at (" << prop.position.x << ", " << prop.position.z << ")";
    EXPECT_LT(lane.distance, 3.7f) << "a prop away from the kerb";
    if (prop.kind == CityPlan::PropKind::Cone) {
      ++cones;
      continue;
    }
    ++signs;
    const Vec3 facing(std::sin(glm::radians(prop.yawDeg)), 0, std::cos(glm::radians(prop.yawDeg)));
    const Vec3 right(lane.direction.z, 0, -lane.direction.x);
    const Vec3 at(prop.position.x, 0, prop.position.z);
    EXPECT_LT(glm::dot(facing, lane.direction), -0.99f) << "a sign turned away from its traffic";
    EXPECT_GT(glm::dot(at - lane.point, right), 0.0f) << "a sign on the traffic's left";
    EXPECT_LT(glm::length(lane.laneEnd - lane.point), 12.0f) << "a sign far from the junction ahead";
  }
  EXPECT_GT(signs, 60);
  EXPECT_GT(cones, 8);
}

TEST(WorldGeneration, ARoadFromAZoneEdgeTakesOverTheExitLanes) {
  LaneGraphBuilder builder;
  CityPlan plan = PlanCity(SmallCity());
  ASSERT_EQ(plan.exits.size(), 1u);
  const CityPlan::Exit exit = plan.exits[0];
  builder.AddCity(plan);
  builder.AddRoad({exit.edge, exit.edge + exit.direction * 200.0f}, 2.75f, 3.75f, LaneGraphBuilder::ROAD_SPEED);
  auto g = builder.Finish();
  int outbound = -1, inbound = -1;
  for (int l = 0; l < int(g->lanes.size()); ++l) {
    const engine::Lane& lane = g->lanes[l];
    if (lane.speedLimit != LaneGraphBuilder::ROAD_SPEED) continue;
    if (glm::dot(lane.points.back() - lane.points.front(), exit.direction) > 0) outbound = l;
    else inbound = l;
  }
  ASSERT_GE(outbound, 0);
  ASSERT_GE(inbound, 0);
  // Some city lane leads onto the outbound road lane, and the inbound one leads into the city.
  bool fed = false;
  for (const engine::Lane& lane : g->lanes)
    for (int next : lane.successors) fed = fed || next == outbound;
  EXPECT_TRUE(fed);
  ASSERT_FALSE(g->lanes[inbound].successors.empty());
  EXPECT_EQ(g->lanes[g->lanes[inbound].successors[0]].speedLimit, LaneGraphBuilder::CITY_SPEED);
  // The outbound road lane ends where the road does: a dead end here, joined by the next zone in the game.
  EXPECT_TRUE(g->lanes[outbound].successors.empty());
}

TEST(WorldGeneration, TheForestRoadMeetsTheLandAndTheOutsideRoads) {
  ForestParams p;
  p.seed = 3;
  p.trees = 50;
  p.road = {{1400, 0, 800}, {1300, 0, 1000}, {900, 0, 1200}, {600, 0, 1000}, {500, 0, 800}};
  p.river = {{900, 0, 1420}, {880, 0, 1250}, {860, 0, 1050}, {800, 0, 900}};
  ForestPlan plan = PlanForest(p);
  ASSERT_GT(plan.roadLine.size(), 50u);
  // Both ends at the zone's edge are level with the ground outside.
  EXPECT_FLOAT_EQ(plan.roadLine.front().y, 0.0f);
  EXPECT_FLOAT_EQ(plan.roadLine.back().y, 0.0f);
  ASSERT_GE(plan.bridgeFrom, 0) << "the road crosses the river without a bridge";
  for (int i = 0; i < int(plan.roadLine.size()); ++i) {
    const Vec3& r = plan.roadLine[i];
    float ground = plan.GroundHeight(r.x, r.z);
    if (i > plan.bridgeFrom && i < plan.bridgeTo) {
      EXPECT_LT(ground, r.y - 1.0f) << "the bridge at point " << i << " is not above the valley";
    } else if (i != plan.bridgeFrom && i != plan.bridgeTo) {  // the deck's ends rest on the banks
      // Just under the road (the grid's triangles follow it to within a few centimetres).
      EXPECT_LT(ground, r.y - 0.1f) << "land over the road at point " << i;
      EXPECT_GT(ground, r.y - 0.5f) << "land not laid under the road at point " << i << " (bridge "
                                    << plan.bridgeFrom << ".." << plan.bridgeTo << ")";
    }
    if (i > 0) {
      float run = glm::length(glm::vec2(r.x - plan.roadLine[i - 1].x, r.z - plan.roadLine[i - 1].z));
      EXPECT_LE(std::abs(r.y - plan.roadLine[i - 1].y), 0.085f * run + 1e-3f) << "steeper than 8 % at point " << i;
    }
  }
}

// A wall left out behind a neighbour must really be behind one: across the face, within
// the gap, over the whole span and at least as high. And the city's own geometry (walls
// cut round their neighbours, the gaps' dark backs) winds its faces the way they face.
TEST(WorldGeneration, WallsLeftOutBehindANeighbourAreCoveredByIt) {
  CityParams p;
  p.seed = 7;
  CityPlan plan = PlanCity(p);
  const Vec3 outs[4] = {{0, 0, -1}, {1, 0, 0}, {0, 0, 1}, {-1, 0, 0}};
  int spans = 0;
  for (const CityPlan::Building& b : plan.buildings)
    for (int k = 0; k < 4; ++k) {
      const CityPlan::Building::HiddenSpan& h = b.hidden[k];
      if (h.height <= 0) continue;
      ++spans;
      const int axis = k % 2 == 0 ? 2 : 0, along = 2 - axis;  // across the face, along it
      const float face = b.base[axis] + outs[k][axis] * b.size[axis] * 0.5f;
      bool covered = false;
      for (const CityPlan::Building& n : plan.buildings) {
        if (&n == &b) continue;
        const float near = n.base[axis] - outs[k][axis] * n.size[axis] * 0.5f;
        const float gap = (near - face) * outs[k][axis];
        covered = covered || (gap >= 0 && gap < 2.5f && n.base[along] - n.size[along] * 0.5f <= h.from &&
                              n.base[along] + n.size[along] * 0.5f >= h.to && n.BodyHeight() >= h.height);
      }
      EXPECT_TRUE(covered) << "face " << k << " of the building at " << b.base.x << ", " << b.base.z;
    }
  EXPECT_GT(spans, 50) << "no neighbour hides anything";
  EXPECT_EQ(plan.gapWalls.size(), size_t(spans));  // one dark back per span end, two spans per gap

  std::atomic<bool> no{false};
  GeneratedContent content = BuildCityContent(plan, no);
  int wrong = 0, faces = 0;
  for (const engine::MergedBatch& batch : content.batches) {
    const engine::MeshData& m = batch.data;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
      const auto& a = m.vertices[m.indices[i]];
      Vec3 n = glm::cross(m.vertices[m.indices[i + 1]].position - a.position,
                          m.vertices[m.indices[i + 2]].position - a.position);
      if (glm::length(n) < 1e-9f) continue;
      ++faces;
      if (glm::dot(n, a.normal) <= 0) ++wrong;
    }
  }
  EXPECT_GT(faces, 10000);
  EXPECT_EQ(wrong, 0);
}

// Faces are culled by their winding, lit by their normal: the two must agree, or a face
// disappears or turns black. Every model of the library is checked.
}  // namespace
}  // namespace tarmac
