/*
 * Turns a ForestPlan into batched meshes and colliders. BuildForestContent makes the full version:
 * terrain, road, bridge, water and trees go into one ContentBatcher while colliders go straight to
 * the result, and BuildInto runs last to move the batches there. AddForestStandIn makes a coarse
 * version in the caller's batcher, with no colliders. Both share AddTerrain, which must split its
 * cells as ForestPlan::GroundHeight does, or trees and piers would miss the ground.
 */
#include "world/forest_mesher.h"

#include <algorithm>
#include <cmath>

#include "platform/render/mesh_builder.h"
#include "platform/render/model_library.h"
#include "world/world_random.h"
#include "platform/render/mesh_generator.h"

namespace tarmac {

using engine::Color;
using engine::Mat4;
using engine::Vec3;

namespace {

const Color ASPHALT(0.31f, 0.31f, 0.32f, 1);
const Color GRAVEL(0.55f, 0.5f, 0.42f, 1);
const Color PAINT(0.92f, 0.92f, 0.88f, 1);
const Color EDGE_PAINT(0.95f, 0.85f, 0.3f, 1);
const Color CONCRETE(0.66f, 0.65f, 0.62f, 1);
const Color WATER(0.24f, 0.42f, 0.55f, 1);
constexpr int CHUNK = 8;  // terrain cells per batch piece side

// The order of the tests matters: river bed and banks come before the slope test, so a steep bank
// keeps its bank colour. slope is 1 - n.y, 0 on level ground; 0.42 is about 55 degrees.
Color GroundColor(float h, float slope, float wood, float tint) {
  Color c;
  if (h < ForestPlan::WATER_LEVEL + 0.6f) c = Color(0.42f, 0.4f, 0.3f, 1);
  else if (h < -1.0f) c = Color(0.6f, 0.55f, 0.4f, 1);
  else if (slope > 0.42f) c = Color(0.5f, 0.48f, 0.44f, 1);
  else if (h > 24) c = Color(0.47f, 0.53f, 0.32f, 1);
  else c = glm::mix(Color(0.36f, 0.54f, 0.25f, 1), Color(0.2f, 0.34f, 0.16f, 1), wood);
  return c * Color(tint, tint * 1.01f, tint, 1);
}

// Points `offset` metres to the right of a line (negative: to the left), lifted by `lift`.
std::vector<Vec3> Offset(const std::vector<Vec3>& line, float offset, float lift) {
  std::vector<Vec3> out(line.size());
  for (size_t i = 0; i < line.size(); ++i) {
    // The direction at a point runs from its previous to its next neighbour, which shares a bend
    // between both segments; the end points use their one neighbour.
    Vec3 a = line[i == 0 ? 0 : i - 1], b = line[std::min(i + 1, line.size() - 1)];
    Vec3 d = b - a;
    d.y = 0;
    // Points that coincide have no direction to normalise, so +z stands in; for that heading a
    // positive offset moves towards +x.
    d = glm::length(d) > 1e-4f ? glm::normalize(d) : Vec3(0, 0, 1);
    out[i] = line[i] + Vec3(d.z, 0, -d.x) * offset + Vec3(0, lift, 0);
  }
  return out;
}

void AddTerrain(const ForestPlan& plan, ContentBatcher& batch, GeneratedContent& out, float sink, int stride,
                bool collider) {
  WorldRandom rng(WorldRandom::Hash(plan.params.seed, 515));
  MeshColliderSpec col;
  col.name = "Terrain";
  for (int cj = 0; cj < plan.nz; cj += CHUNK * stride)
    for (int ci = 0; ci < plan.nx; ci += CHUNK * stride) {
      engine::MeshBuilder b;
      for (int j = cj; j < std::min(plan.nz, cj + CHUNK * stride); j += stride)
        for (int i = ci; i < std::min(plan.nx, ci + CHUNK * stride); i += stride) {
          // The last step is cut at the grid's edge: 10 cells with a stride of 4 give steps 0-4,
          // 4-8 and 8-10.
          int i1 = std::min(plan.nx, i + stride), j1 = std::min(plan.nz, j + stride);
          Vec3 v00 = plan.Vertex(i, j), v10 = plan.Vertex(i1, j), v01 = plan.Vertex(i, j1), v11 = plan.Vertex(i1, j1);
          for (Vec3* v : {&v00, &v10, &v01, &v11}) v->y -= sink;
          // Same split as ForestPlan::GroundHeight: (i, j) to (i + 1, j + 1).
          const Vec3 tris[2][3] = {{v00, v10, v11}, {v00, v11, v01}};
          for (const auto& t : tris) {
            Vec3 n = glm::normalize(glm::cross(t[1] - t[0], t[2] - t[0]));
            if (n.y < 0) n = -n;
            Vec3 mid = (t[0] + t[1] + t[2]) / 3.0f;
            // sink is added back so that lowered land keeps the colours of its true height.
            b.Tri(t[0], t[1], t[2],
                  GroundColor(mid.y + sink, 1.0f - n.y, plan.WoodDensity(mid.x, mid.z), rng.Range(0.93f, 1.06f)),
                  {0, 1, 0});
          }
          if (collider) {
            // Four corners per cell, with the same two triangles as drawn, so things rest on the
            // visible surface.
            auto base = std::uint32_t(col.vertices.size());
            col.vertices.insert(col.vertices.end(), {v00, v10, v11, v01});
            col.indices.insert(col.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
          }
        }
      batch.Add(WorldMaterial::Ground, b.Finish());
    }
  if (collider) out.meshes.push_back(std::move(col));
}

void AddRoadPiece(const std::vector<Vec3>& line, float w, float dashPhase, ContentBatcher& batch,
                  MeshColliderSpec& col) {
  engine::MeshBuilder road, shoulder, paint;
  // The collider is made from the drawn surface itself; shoulders and paint have none.
  engine::MeshData surface = engine::MeshGenerator::RoadStrip(line, w, ASPHALT, 0.03f, 1.0f, 6.0f);
  road.Append(surface, Mat4(1));
  shoulder.Append(engine::MeshGenerator::RoadStrip(line, w + 3.0f, GRAVEL, -0.02f, 1.0f, 6.0f), Mat4(1));
  for (float side : {-1.0f, 1.0f})
    paint.Append(engine::MeshGenerator::RoadStrip(Offset(line, side * (w * 0.5f - 0.4f), 0.05f), 0.15f,
                                                  side < 0 ? EDGE_PAINT : PAINT, 0, 1.0f, 6.0f),
                 Mat4(1));
  // Centre dashes: 3 m of paint every 9 m.
  float run = dashPhase;
  for (size_t i = 1; i < line.size(); ++i) {
    float seg = glm::length(line[i] - line[i - 1]);
    run += seg;
    // True when the segment reaches or passes a multiple of 9 m, and the dash covers its first
    // half. With 6 m segments from 0, those ending at 12, 18, 30 and 36 m are painted.
    if (std::fmod(run, 9.0f) < seg)
      paint.Append(engine::MeshGenerator::RoadStrip(
                       {line[i - 1] + Vec3(0, 0.05f, 0), glm::mix(line[i - 1], line[i], 0.5f) + Vec3(0, 0.05f, 0)},
                       0.15f, PAINT, 0, 1.0f, 6.0f),
                   Mat4(1));
  }
  batch.Add(WorldMaterial::Road, road.Finish());
  batch.Add(WorldMaterial::Ground, shoulder.Finish());
  batch.Add(WorldMaterial::Marking, paint.Finish());
  // All pieces share one collider, so each piece's indices are shifted past the vertices already
  // there.
  auto base = std::uint32_t(col.vertices.size());
  for (const auto& v : surface.vertices) col.vertices.push_back(v.position);
  for (std::uint32_t i : surface.indices) col.indices.push_back(base + i);
}

// The road in stretches of about 70 m, so that each batch cell draws only its own.
void AddRoad(const ForestPlan& plan, ContentBatcher& batch, GeneratedContent& out) {
  const size_t PIECE = 12;
  MeshColliderSpec col;
  col.name = "Road";
  float travelled = 0;
  for (size_t from = 0; from + 1 < plan.roadLine.size(); from += PIECE) {
    // Neighbouring pieces share their end point, so no gap opens: 30 points give 0-12, 12-24 and
    // 24-29.
    size_t to = std::min(plan.roadLine.size() - 1, from + PIECE);
    std::vector<Vec3> piece(plan.roadLine.begin() + from, plan.roadLine.begin() + to + 1);
    AddRoadPiece(piece, plan.params.roadWidth, travelled, batch, col);
    // Carries the distance into the next piece, so the dashes keep their rhythm across the join.
    for (size_t i = from + 1; i <= to; ++i) travelled += glm::length(plan.roadLine[i] - plan.roadLine[i - 1]);
  }
  out.meshes.push_back(std::move(col));
}

void AddBridge(const ForestPlan& plan, ContentBatcher& batch, GeneratedContent& out) {
  if (plan.bridgeFrom < 0) return;
  const float w = plan.params.roadWidth + 1.6f;
  engine::MeshBuilder b;
  const auto& line = plan.roadLine;
  for (int i = plan.bridgeFrom; i < plan.bridgeTo; ++i) {
    Vec3 a = line[i], c = line[i + 1];
    Vec3 mid = (a + c) * 0.5f;
    Vec3 d = c - a;
    float len = glm::length(d);
    float yaw = engine::HeadingDeg(d);
    // A rising road gives a negative pitch: 0.48 m up over 6 m is about -4.6 degrees. The max and
    // the clamp keep asin defined for very short segments.
    float pitch = -std::asin(std::clamp(d.y / std::max(len, 1e-3f), -1.0f, 1.0f)) * engine::RAD2DEG;
    Mat4 frame = glm::translate(Mat4(1), mid) * glm::mat4_cast(engine::EulerToQuat({pitch, yaw, 0}));
    // The deck's top lies 0.05 m under the road line, leaving the surface from AddRoad on top, and
    // that surface's collider carries the traffic. The extra 0.05 m of length laps neighbouring
    // boxes.
    b.Box(frame * glm::translate(Mat4(1), Vec3(0, -0.45f, 0)), Vec3(w, 0.8f, len + 0.05f), CONCRETE);
    for (float side : {-1.0f, 1.0f}) {
      b.Box(frame * glm::translate(Mat4(1), Vec3(side * (w * 0.5f - 0.15f), 0.5f, 0)), Vec3(0.3f, 0.25f, len + 0.05f),
            Color(0.8f, 0.8f, 0.82f, 1));
      b.Box(frame * glm::translate(Mat4(1), Vec3(side * (w * 0.5f - 0.15f), 0.2f, 0)), Vec3(0.12f, 0.5f, 0.12f),
            Color(0.4f, 0.42f, 0.45f, 1));
      // The collider stands taller than the visible rail, from about 0.2 m below the road line to
      // 1.4 m above it, and turns by yaw only, without the pitch.
      out.boxes.push_back({Vec3(frame * engine::Vec4(side * (w * 0.5f - 0.15f), 0.6f, 0, 1)),
                           Vec3(0.35f, 1.6f, len + 0.1f), yaw});
    }
    // Piers stand under the third segment and every fourth after it, roughly 24 m apart.
    if ((i - plan.bridgeFrom) % 4 == 2) {
      float ground = plan.GroundHeight(mid.x, mid.z);
      // The underside of the deck: 0.45 m down to its middle plus half its 0.8 m depth.
      float top = mid.y - 0.85f;
      if (top - ground > 0.5f) {
        // The drawn pier goes 1 m into the ground: with top 2 and ground -6 it spans 2 to -7. Its
        // collider stops at the ground.
        b.Box(Vec3(mid.x, (top + ground) * 0.5f - 0.5f, mid.z), Vec3(1.6f, top - ground + 1.0f, 2.4f), CONCRETE, yaw);
        out.boxes.push_back({Vec3(mid.x, (top + ground) * 0.5f, mid.z), Vec3(1.6f, top - ground, 2.4f), yaw});
      }
    }
  }
  batch.Add(WorldMaterial::Buildings, b.Finish());
}

const char* TreeModel(int kind) {
  // The order must match the kinds listed in ForestPlan::Tree.
  static const char* NAMES[] = {"tree/conifer", "tree/conifer_dark", "tree/broadleaf", "tree/broadleaf_autumn",
                                "tree/bush", "rock"};
  return NAMES[std::clamp(kind, 0, 5)];
}

}  // namespace

GeneratedContent BuildForestContent(const ForestPlan& plan, const std::atomic<bool>& cancelled) {
  GeneratedContent out;
  ContentBatcher batch;
  AddTerrain(plan, batch, out, 0.0f, 1, true);
  // The only check for cancelling. The result then holds just the terrain's collider and no
  // batched meshes, as BuildInto has not run.
  if (cancelled) return out;
  if (plan.roadLine.size() >= 2) AddRoad(plan, batch, out);
  AddBridge(plan, batch, out);
  if (!plan.riverLine.empty()) {
    engine::MeshBuilder water;
    // Half of 26 m is the same 13 m that PlanForest keeps clear of trees.
    water.Append(engine::MeshGenerator::RoadStrip(plan.riverLine, 26.0f, WATER, 0, 1.0f, 10.0f), Mat4(1));
    batch.Add(WorldMaterial::Water, water.Finish());
  }
  WorldRandom rng(WorldRandom::Hash(plan.params.seed, 8080));
  for (const ForestPlan::Tree& t : plan.trees) {
    auto model = engine::ModelLibrary::Instance().Data(TreeModel(t.kind));
    // Applied from right to left: scaled, then turned, then moved, so the position is not scaled.
    // One yaw is drawn per tree, in plan order.
    Mat4 m = glm::scale(glm::rotate(glm::translate(Mat4(1), t.position), rng.Range(0, 6.28f), Vec3(0, 1, 0)),
                        Vec3(t.scale));
    if (t.kind <= 3) {
      // Trees: the full model near, the crown's outline beyond the detail distance.
      static const Color FAR_TINT[] = {{1, 1, 1, 1}, {0.75f, 0.8f, 0.85f, 1}, {1, 1, 1, 1}, {1.8f, 1.05f, 0.8f, 1}};
      const char* far = t.kind <= 1 ? "tree/far_conifer" : "tree/far_broadleaf";
      float s = t.kind == 1 ? 1.3f : 1.0f;
      batch.Add(WorldMaterial::Foliage, model, m, Color(1), Detail::Near);
      batch.Add(WorldMaterial::Foliage, engine::ModelLibrary::Instance().Data(far), m * glm::scale(Mat4(1), Vec3(s)),
                FAR_TINT[t.kind], Detail::Far);
    } else {
      // Bushes and rocks get no far model.
      batch.Add(t.kind == 5 ? WorldMaterial::Buildings : WorldMaterial::Foliage, model, m, Color(1), Detail::Near);
    }
    // A trunk-sized box for trees and a low one for rocks; bushes can be driven through.
    if (t.kind <= 3) out.boxes.push_back({t.position + Vec3(0, 2.0f, 0), Vec3(0.5f, 4.0f, 0.5f) * t.scale, 0});
    if (t.kind == 5) out.boxes.push_back({t.position + Vec3(0, 0.3f, 0), Vec3(2.2f, 1.2f, 1.8f) * t.scale, 0});
  }
  batch.BuildInto(out);
  return out;
}

void AddForestStandIn(const ForestPlan& plan, ContentBatcher& out) {
  GeneratedContent unused;
  // Every fourth grid line makes about a sixteenth of the cells. With the collider off, nothing is
  // written to unused.
  AddTerrain(plan, out, unused, 0.8f, 4, false);
  engine::MeshBuilder trees;
  // Takes every other entry of the plan, then leaves out bushes and rocks.
  for (size_t i = 0; i < plan.trees.size(); i += 2) {
    const ForestPlan::Tree& t = plan.trees[i];
    if (t.kind > 3) continue;
    float s = t.scale;
    Color c = t.kind == 3 ? Color(0.62f, 0.48f, 0.2f, 1) : Color(0.2f, 0.38f, 0.22f, 1);
    trees.Cone(t.position + Vec3(0, 1.5f * s, 0), 2.0f * s, 6.0f * s, 5, c);
    // Hands over a full mesh and goes on filling the builder; the call after the loop adds what
    // remains.
    if (trees.VertexCount() > 30000) out.Add(WorldMaterial::Foliage, trees.Finish());
  }
  out.Add(WorldMaterial::Foliage, trees.Finish());
  engine::MeshBuilder road;
  // The land at the road is already 0.3 m below its line and sinks another 0.8 m, so a road
  // lowered by 0.6 m still lies 0.5 m above it.
  road.Append(engine::MeshGenerator::RoadStrip(plan.roadLine, plan.params.roadWidth, ASPHALT, -0.6f, 1.0f, 20.0f),
              Mat4(1));
  out.Add(WorldMaterial::Road, road.Finish());
}

}  // namespace tarmac
