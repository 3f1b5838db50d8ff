#pragma once
#include <memory>
#include <vector>

#include "platform/render/mesh_data.h"

namespace engine {

class Engine;
class GameObject;
class Material;
class Transform;

// One merged vertex buffer: every item of one material group inside one ground cell.
struct MergedBatch {
  int group = 0;
  glm::ivec2 cell{0};
  int itemCount = 0;
  MeshData data;
};

// Bakes many placed meshes into a few big ones for world geometry (city blocks,
// forests). Items are sorted into square ground cells so that culling still throws
// away what is behind the camera, and cells are split when a batch would get too big.
// Add and Build touch no GL and no scene: a zone generator runs them on a worker thread
// and hands the batches to the main thread, where Instantiate uploads them.
class StaticBatcher {
 public:
  static constexpr float DEFAULT_CELL_SIZE = 64.0f;
  static constexpr size_t MAX_BATCH_VERTICES = 1u << 18;

  explicit StaticBatcher(float cellSize = DEFAULT_CELL_SIZE) : cellSize_(cellSize > 0 ? cellSize : DEFAULT_CELL_SIZE) {}

  // `mesh` must stay unchanged until Build returns (shared meshes are fine).
  void Add(std::shared_ptr<const MeshData> mesh, const Mat4& transform, int group, const Color& tint = Color(1),
           int subMesh = -1);
  size_t ItemCount() const { return items_.size(); }
  // Batches ordered by group, then cell.
  std::vector<MergedBatch> Build() const;

  // Main thread: an object named after its group and cell holding the batch's mesh.
  static GameObject* Instantiate(Engine& engine, MergedBatch&& batch, std::shared_ptr<Material> material,
                                 Transform* parent = nullptr);

 private:
  struct Item {
    std::shared_ptr<const MeshData> mesh;
    Mat4 transform;
    int group;
    Color tint;
    int subMesh;
    glm::ivec2 cell;
  };
  float cellSize_;
  std::vector<Item> items_;
};

}  // namespace engine
