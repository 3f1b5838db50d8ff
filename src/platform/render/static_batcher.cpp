#include "platform/render/static_batcher.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/engine.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace engine {

void StaticBatcher::Add(std::shared_ptr<const MeshData> mesh, const Mat4& transform, int group, const Color& tint,
                        int subMesh) {
  if (!mesh || mesh->vertices.empty()) return;
  Vec3 centre = Vec3(transform * Vec4(mesh->bounds.Empty() ? Vec3(0) : mesh->bounds.Center(), 1.0f));
  glm::ivec2 cell(int(std::floor(centre.x / cellSize_)), int(std::floor(centre.z / cellSize_)));
  items_.push_back({std::move(mesh), transform, group, tint, subMesh, cell});
}

std::vector<MergedBatch> StaticBatcher::Build() const {
  std::vector<const Item*> sorted;
  sorted.reserve(items_.size());
  for (const Item& i : items_) sorted.push_back(&i);
  std::stable_sort(sorted.begin(), sorted.end(), [](const Item* a, const Item* b) {
    if (a->group != b->group) return a->group < b->group;
    if (a->cell.x != b->cell.x) return a->cell.x < b->cell.x;
    return a->cell.y < b->cell.y;
  });
  std::vector<MergedBatch> out;
  for (const Item* item : sorted) {
    bool fresh = out.empty() || out.back().group != item->group || out.back().cell != item->cell ||
                 out.back().data.vertices.size() + item->mesh->vertices.size() > MAX_BATCH_VERTICES;
    if (fresh) {
      out.emplace_back();
      out.back().group = item->group;
      out.back().cell = item->cell;
    }
    out.back().data.Append(*item->mesh, item->transform, item->tint, item->subMesh);
    ++out.back().itemCount;
  }
  return out;
}

GameObject* StaticBatcher::Instantiate(Engine& engine, MergedBatch&& batch, std::shared_ptr<Material> material,
                                       Transform* parent) {
  std::string name = "Batch " + std::to_string(batch.group) + " (" + std::to_string(batch.cell.x) + ", " +
                     std::to_string(batch.cell.y) + ")";
  GameObject* go = engine.CreateGameObject(name);
  if (parent) go->transform().SetParent(parent, false);
  go->AddComponent<MeshRenderer>(Mesh::Create(std::move(batch.data), name), std::move(material));
  return go;
}

}  // namespace engine
