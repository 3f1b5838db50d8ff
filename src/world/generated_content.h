#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/mesh_data.h"
#include "platform/render/static_batcher.h"

namespace engine {
class Material;
class PhysicsMesh;
}  // namespace engine

namespace tarmac {

// The shared materials world geometry is drawn with; vertex colours carry the look.
enum class WorldMaterial {
  Buildings,  // lit, what stands on the ground
  Ground,     // lit, grass, pavements, terrain: drawn after what stands on it
  Road,       // lit asphalt, also after the standing geometry
  Marking,    // unlit paint on the roads
  Foliage,    // lit trees and bushes
  Water,      // lit, slightly glossy blue
  Glow,       // unlit lamps, tunnel lights, billboard faces
  FacadeWarm,    // lit with the old town's window texture (u: bays, v: see facade_texture.h)
  FacadeModern,  // the same with downtown's glass
  COUNT
};

// The process-wide material of a group (shared by every batch of that group).
std::shared_ptr<engine::Material> WorldMaterialFor(WorldMaterial m);

// A static solid box of the world (a building, a kerb slab, a barrier).
struct BoxColliderSpec {
  engine::Vec3 center{0, 0, 0};
  engine::Vec3 size{1, 1, 1};
  float yawDeg = 0;
};

// Static triangles (terrain, a banked road).
struct MeshColliderSpec {
  std::string name;
  std::vector<engine::Vec3> vertices;
  std::vector<std::uint32_t> indices;
};

// An object a generator puts in the scene: a breakable-prop site, a spawn point, a marker.
struct PlacedObject {
  std::string name;
  engine::Vec3 position{0, 0, 0};
  float yawDeg = 0;
  // Copied from a template when set (props), else an empty object with a model.
  std::string templatePath;
  std::string model;
  std::string tag;
  std::string layer;
};

// Which view distances a batch is drawn at: detailed pieces near the camera and their
// plain stand-ins further out (a city street 300 m off is a few pixels of window).
enum class Detail { Always, Near, Far };

// The group of a merged batch encodes its material and its detail.
inline int BatchGroupId(WorldMaterial m, Detail d) { return int(m) + 100 * int(d); }
inline WorldMaterial GroupMaterial(int group) { return WorldMaterial(group % 100); }
inline Detail GroupDetail(int group) { return Detail(group / 100); }

// Everything one generation job makes; built on a worker, consumed on the main thread.
struct GeneratedContent {
  std::vector<engine::MergedBatch> batches;  // group = WorldMaterial
  std::vector<BoxColliderSpec> boxes;
  std::vector<MeshColliderSpec> meshes;
  // Flat ground that cars slide on (axis-aligned, yaw ignored): real box colliders, not
  // triangles, since a body sliding across a triangle mesh catches on the edges between
  // its triangles and hops.
  std::vector<BoxColliderSpec> groundBoxes;
  std::vector<PlacedObject> objects;
  // The boxes and meshes above merged, with its collision tree built (on the worker).
  std::shared_ptr<engine::PhysicsMesh> physics;
  size_t triangles = 0;
};

// Collects pieces of world geometry by material and bakes them into cell batches. Pieces
// whose materials draw alike share a batch (roads and paint go with the ground, trees
// with the buildings): on a software rasteriser every draw call costs, and big cells
// with few groups keep a city view to about a hundred of them.
class ContentBatcher {
 public:
  static constexpr float CELL_SIZE = 128.0f;
  explicit ContentBatcher(float cellSize = CELL_SIZE) : batcher_(cellSize) {}
  // The material a piece of `m` is batched and drawn with.
  static WorldMaterial BatchGroup(WorldMaterial m);
  // One piece (a building, a road segment, a tree) in world coordinates.
  void Add(WorldMaterial material, engine::MeshData&& piece, Detail detail = Detail::Always);
  // A shared piece placed by a transform (the same tree a hundred times).
  void Add(WorldMaterial material, const std::shared_ptr<const engine::MeshData>& piece, const engine::Mat4& transform,
           const engine::Color& tint = engine::Color(1), Detail detail = Detail::Always);
  // Bakes into `out` (batches and the triangle count).
  void BuildInto(GeneratedContent& out) const;

 private:
  engine::StaticBatcher batcher_;
};

}  // namespace tarmac
