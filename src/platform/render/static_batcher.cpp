/*
 * Merges placed meshes into a few vertex buffers, one or more for a material group in a ground
 * cell. Add files an item under the cell its centre falls in. Build sorts pointers to the items,
 * measures where batches begin and how big they get, then fills them in that order; it leaves the
 * items in place. Instantiate turns one batch into a scene object and consumes its geometry.
 */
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
  // Cells are squares on x and z, so cell.y holds z. Rounding down rather than towards zero keeps
  // the cells around the origin the same size: with 64-unit cells, x = -10 falls in cell -1, not
  // in 0 beside x = 10.
  glm::ivec2 cell(int(std::floor(centre.x / cellSize_)), int(std::floor(centre.z / cellSize_)));
  items_.push_back({std::move(mesh), transform, group, tint, subMesh, cell});
}

namespace {

// The indices MeshData::Append takes of an item: whole triangles of its sub-mesh, or of all.
template <typename Item>
size_t IndicesOf(const Item& item) {
  const MeshData& m = *item.mesh;
  size_t first = 0, end = m.indices.size();
  if (item.subMesh >= 0 && item.subMesh < m.SubMeshCount()) {
    const SubMesh range = m.GetSubMesh(item.subMesh);
    first = range.indexStart;
    end = std::min(end, size_t(range.indexStart) + range.indexCount);
  }
  // A range starting past the end of the index array gives 0 instead of wrapping round, and a
  // leftover part of a triangle is dropped: 8 indices count as 6.
  return end > first ? (end - first) / 3 * 3 : 0;
}

}  // namespace

std::vector<MergedBatch> StaticBatcher::Build() const {
  std::vector<const Item*> sorted;
  sorted.reserve(items_.size());
  for (const Item& i : items_) sorted.push_back(&i);
  // Stable, so items of one group and cell keep the order they were added in.
  std::stable_sort(sorted.begin(), sorted.end(), [](const Item* a, const Item* b) {
    if (a->group != b->group) return a->group < b->group;
    if (a->cell.x != b->cell.x) return a->cell.x < b->cell.x;
    return a->cell.y < b->cell.y;
  });
  // Where each batch starts and how big it gets, then one allocation per batch: vectors
  // grown item by item would leave the worker's heap full of the smaller copies.
  struct Span {
    size_t first = 0, vertices = 0, indices = 0;
  };
  std::vector<Span> spans;
  const Item* previous = nullptr;
  for (size_t i = 0; i < sorted.size(); ++i) {
    const Item* item = sorted[i];
    // With no previous item the test stops before spans.back(), as spans is still empty. A batch
    // of 200000 vertices does not take a mesh of 100000, since 300000 is over 262144; a mesh above
    // the limit by itself gets a batch of its own.
    const bool fresh = !previous || previous->group != item->group || previous->cell != item->cell ||
                       spans.back().vertices + item->mesh->vertices.size() > MAX_BATCH_VERTICES;
    if (fresh) spans.push_back({i, 0, 0});
    spans.back().vertices += item->mesh->vertices.size();
    spans.back().indices += IndicesOf(*item);
    previous = item;
  }
  std::vector<MergedBatch> out(spans.size());
  for (size_t b = 0; b < spans.size(); ++b) {
    const size_t end = b + 1 < spans.size() ? spans[b + 1].first : sorted.size();
    MergedBatch& batch = out[b];
    batch.group = sorted[spans[b].first]->group;
    batch.cell = sorted[spans[b].first]->cell;
    batch.data.vertices.reserve(spans[b].vertices);
    batch.data.indices.reserve(spans[b].indices);
    for (size_t i = spans[b].first; i < end; ++i) {
      const Item* item = sorted[i];
      batch.data.Append(*item->mesh, item->transform, item->tint, item->subMesh);
      ++batch.itemCount;
    }
  }
  return out;
}

GameObject* StaticBatcher::Instantiate(Engine& engine, MergedBatch&& batch, std::shared_ptr<Material> material,
                                       Transform* parent) {
  std::string name = "Batch " + std::to_string(batch.group) + " (" + std::to_string(batch.cell.x) + ", " +
                     std::to_string(batch.cell.y) + ")";
  GameObject* go = engine.CreateGameObject(name);
  if (parent) go->transform().SetParent(parent, false);
  // Nothing reads a merged batch back: once uploaded it lives in its GL buffers alone.
  auto mesh = Mesh::Create(std::move(batch.data), name);
  mesh->KeepOnlyGpuCopy();
  go->AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
  return go;
}

}  // namespace engine
