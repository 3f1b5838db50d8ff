/*
 * Builds a park as one self-contained job: paths, pond and fountain, then planting, then props.
 * Geometry goes through a ContentBatcher, while colliders and placed objects are written straight
 * to the result; the batches join them at the end. Everything is measured from the centre of the
 * lawn and the ring radius. One random stream serves the whole job, so adding or reordering a draw
 * changes everything drawn after it.
 */
#include "world/park_generator.h"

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
const Color PATH(0.8f, 0.74f, 0.6f, 1);
const Color STONE(0.7f, 0.69f, 0.66f, 1);
const Color WATER(0.28f, 0.48f, 0.62f, 1);
constexpr float PI = 3.14159265f;
}  // namespace

// The table is built on the first call and shared from then on.
const engine::ParamTable<ParkParams>& ParkGenerator::Fields() {
  static const engine::ParamTable<ParkParams> table = [] {
    engine::ParamTable<ParkParams> t;
    t.Add("seed", &ParkParams::seed)
        .Add("min", &ParkParams::min)
        .Add("max", &ParkParams::max)
        .Add("groundY", &ParkParams::groundY)
        .Add("trees", &ParkParams::trees, {0, 10000});
    return t;
  }();
  return table;
}

WorldGenerator::Job ParkGenerator::MakeJob() {
  // The job owns a copy, so later changes to `params` don't reach it while it runs. It doesn't
  // poll the cancel flag and runs to the end.
  ParkParams p = params;
  return [p](const std::atomic<bool>&) {
    GeneratedContent out;
    ContentBatcher batch;
    WorldRandom rng(WorldRandom::Hash(p.seed, 606));
    const Vec3 c((p.min.x + p.max.x) * 0.5f, p.groundY, (p.min.y + p.max.y) * 0.5f);
    const float sx = p.max.x - p.min.x, sz = p.max.y - p.min.y;
    // The shorter side sets the ring so that it fits an oblong park. A 70 m square gives a ring of
    // 25.2 m and a pond of 11.34 m radius.
    const float ring = std::min(sx, sz) * 0.36f;
    // The layers are stacked to keep surfaces from flickering: cross paths 3 cm above the lawn,
    // the ring's line at 4.5 cm, water at 8 cm.
    const float y = p.groundY + 0.03f;
    engine::MeshBuilder paths;
    // The cross of paths to the four entrances and the ring around the pond.
    paths.FlatRect(c.x - 1.6f, p.min.y, c.x + 1.6f, p.max.y, y, PATH);
    // This path comes in two halves that stop at the other's edges, so no two coplanar rectangles
    // overlap in the middle.
    paths.FlatRect(p.min.x, c.z - 1.6f, c.x - 1.6f, c.z + 1.6f, y, PATH);
    paths.FlatRect(c.x + 1.6f, c.z - 1.6f, p.max.x, c.z + 1.6f, y, PATH);
    std::vector<Vec3> circle;
    // Runs to 32 inclusive: the last point repeats the first and closes the ring.
    for (int k = 0; k <= 32; ++k) circle.push_back(c + Vec3(ring * std::sin(2 * PI * k / 32), 0.045f, ring * std::cos(2 * PI * k / 32)));
    paths.Append(engine::MeshGenerator::RoadStrip(circle, 2.6f, PATH, 0, 1, 4), Mat4(1));
    batch.Add(WorldMaterial::Ground, paths.Finish());
    // The pond with a stone rim and a fountain.
    const float pond = ring * 0.45f;
    engine::MeshBuilder water, stone;
    for (int k = 0; k < 20; ++k) {
      float a0 = 2 * PI * k / 20, a1 = 2 * PI * (k + 1) / 20;
      water.Tri(c + Vec3(0, 0.08f, 0), c + Vec3(pond * std::sin(a0), 0.08f, pond * std::cos(a0)),
                c + Vec3(pond * std::sin(a1), 0.08f, pond * std::cos(a1)), WATER, {0, 1, 0});
      Vec3 mid = c + Vec3((pond + 0.3f) * std::sin((a0 + a1) / 2), 0.2f, (pond + 0.3f) * std::cos((a0 + a1) / 2));
      float len = 2 * (pond + 0.3f) * std::sin(PI / 20) + 0.1f;
      stone.Box(mid, Vec3(len, 0.4f, 0.6f), STONE, engine::HeadingDeg(mid - c) + 90);
      // The collider repeats the stone's centre, size and yaw; change them together.
      out.boxes.push_back({mid, Vec3(len, 0.4f, 0.6f), engine::HeadingDeg(mid - c) + 90});
    }
    stone.Cylinder(c, 1.6f, 0.7f, 10, STONE);
    stone.Cylinder(c + Vec3(0, 0.7f, 0), 0.35f, 1.6f, 8, STONE);
    stone.Cylinder(c + Vec3(0, 2.3f, 0), 0.9f, 0.25f, 10, STONE);
    // A single box as wide as the basin covers basin, column and most of the bowl, from the ground
    // to 2.4 m.
    out.boxes.push_back({c + Vec3(0, 1.2f, 0), Vec3(3.2f, 2.4f, 3.2f), 0});
    batch.Add(WorldMaterial::Water, water.Finish());
    batch.Add(WorldMaterial::Buildings, stone.Finish());
    // Trees and bushes on the lawns between the paths.
    for (int placed = 0, tries = 0; placed < p.trees && tries < p.trees * 20; ++tries) {
      Vec3 at(rng.Range(p.min.x + 3, p.max.x - 3), p.groundY, rng.Range(p.min.y + 3, p.max.y - 3));
      float r = glm::length(Vec3(at.x - c.x, 0, at.z - c.z));
      // Keeps clear of both straight paths, the ring and the pond's rim. A path reaches 1.6 m from
      // its centre line, so 4 m leaves 2.4 m to the trunk.
      if (std::abs(at.x - c.x) < 4 || std::abs(at.z - c.z) < 4 || std::abs(r - ring) < 3.5f || r < pond + 3) continue;
      bool bush = rng.Chance(0.3f);
      float s = rng.Range(0.8f, 1.2f);
      const char* model = bush ? "tree/bush" : (rng.Chance(0.7f) ? "tree/broadleaf" : "tree/conifer");
      // Applied to the model in reverse: scaled, turned, then moved into place.
      Mat4 m = glm::scale(glm::rotate(glm::translate(Mat4(1), at), rng.Range(0, 6.28f), Vec3(0, 1, 0)), Vec3(s));
      batch.Add(WorldMaterial::Foliage, engine::ModelLibrary::Instance().Data(model), m);
      // Only the trunk is solid, with the same box whatever the tree's scale; bushes can be driven
      // through.
      if (!bush) out.boxes.push_back({at + Vec3(0, 1.5f, 0), Vec3(0.45f, 3.0f, 0.45f), 0});
      ++placed;
    }
    // Benches facing the pond and lamps at the ring's four corners.
    for (int k = 0; k < 8; ++k) {
      // The half step puts the benches at 22.5°, 67.5° and so on, away from the straight paths at
      // multiples of 90°.
      float a = 2 * PI * (k + 0.5f) / 8;
      Vec3 at = c + Vec3((ring + 2.4f) * std::sin(a), 0.0f, (ring + 2.4f) * std::cos(a));
      out.objects.push_back({"", at, engine::HeadingDeg(c - at), "templates/props/bench.json", "", "", ""});
      if (k % 2 == 0) {
        Vec3 lamp = c + Vec3((ring - 2.0f) * std::sin(a), 0.0f, (ring - 2.0f) * std::cos(a));
        out.objects.push_back({"", lamp, engine::HeadingDeg(c - lamp), "templates/props/street_lamp.json", "", "", ""});
        // Shifted 1.5 m along the ring's tangent, so the bin stands beside the bench.
        out.objects.push_back({"", at + Vec3(1.5f * std::cos(a), 0, -1.5f * std::sin(a)), 0,
                               "templates/props/bin.json", "", "", ""});
      }
    }
    // At each of the four entrances a no-vehicles sign beside the path, facing the street;
    // one of the paths is closed off by a row of cones.
    const Vec3 outward[] = {{0, 0, -1}, {1, 0, 0}, {0, 0, 1}, {-1, 0, 0}};
    const int closed = rng.Below(4);
    for (int e = 0; e < 4; ++e) {
      // `across` is `dir` turned a quarter, pointing along the park's edge.
      const Vec3 dir = outward[e], across(dir.z, 0, -dir.x);
      const float reach = dir.x != 0 ? sx * 0.5f : sz * 0.5f;
      // 0.8 m inside the edge: on a 70 m side, 34.2 m from the centre.
      const Vec3 mouth = Vec3(c.x, p.groundY, c.z) + dir * (reach - 0.8f);
      out.objects.push_back(
          {"", mouth + across * 2.6f, engine::HeadingDeg(dir), "templates/props/no_vehicles_sign.json", "", "", ""});
      if (e != closed) continue;
      // The cones stand at -1.1, 0 and 1.1 m across the 3.2 m path, 1.5 m further in than the
      // sign.
      for (int k = 0; k < 3; ++k)
        out.objects.push_back({"", mouth - dir * 1.5f + across * (1.1f * (k - 1)), rng.Range(0.0f, 360.0f),
                               "templates/props/traffic_cone.json", "", "", ""});
    }
    // Bakes only what was added before it, so it must follow the last batch.Add.
    batch.BuildInto(out);
    return out;
  };
}

}  // namespace tarmac
