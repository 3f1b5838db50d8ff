/*
 * Collects world geometry piece by piece, bakes it into merged batches and supplies the materials
 * those batches are drawn with. Both Add overloads fold the material to its batch group and pack
 * that with the detail level into one integer id, which GroupMaterial and GroupDetail unpack
 * later. Pieces wait in the batcher until BuildInto appends the result to a GeneratedContent.
 */
#include "world/generated_content.h"

#include <array>
#include <mutex>

#include "world/facade_texture.h"
#include "platform/render/material.h"

namespace tarmac {

using engine::Material;
using engine::MaterialShader;

// The first call builds the whole table; callers on other threads wait in call_once, and
// afterwards the table is only read.
std::shared_ptr<Material> WorldMaterialFor(WorldMaterial m) {
  static std::once_flag once;
  static std::array<std::shared_ptr<Material>, size_t(WorldMaterial::COUNT)> table;
  std::call_once(once, [] {
    auto make = [](const char* name, MaterialShader shader, int queue) {
      auto mat = Material::Create(name, shader);
      mat->renderQueue = queue;
      return mat;
    };
    // Ground, roads and their paint come after what stands on them: the depth test
    // then throws away the hidden ground before it is shaded.
    table[size_t(WorldMaterial::Buildings)] = make("World Buildings", MaterialShader::Lit, Material::GEOMETRY_QUEUE);
    table[size_t(WorldMaterial::Ground)] = make("World Ground", MaterialShader::Lit, Material::GROUND_QUEUE);
    table[size_t(WorldMaterial::Road)] = make("World Road", MaterialShader::Lit, Material::GROUND_QUEUE);
    table[size_t(WorldMaterial::Marking)] = make("World Marking", MaterialShader::Lit, Material::GROUND_QUEUE + 1);
    table[size_t(WorldMaterial::Foliage)] = make("World Foliage", MaterialShader::Lit, Material::GEOMETRY_QUEUE);
    table[size_t(WorldMaterial::Water)] = make("World Water", MaterialShader::Lit, Material::GROUND_QUEUE);
    table[size_t(WorldMaterial::Glow)] = make("World Glow", MaterialShader::Unlit, Material::GEOMETRY_QUEUE);
    for (int style = 0; style < 2; ++style) {
      auto facade = make(style == 0 ? "World Facade Warm" : "World Facade Modern", MaterialShader::Lit,
                         Material::GEOMETRY_QUEUE);
      facade->mainTexture = MakeFacadeTexture(style);
      table[size_t(style == 0 ? WorldMaterial::FacadeWarm : WorldMaterial::FacadeModern)] = facade;
    }
  });
  size_t i = size_t(m);
  // An out-of-range value, COUNT included, gets the Buildings material instead of reading past the
  // table.
  return i < table.size() ? table[i] : table[0];
}

// A folded piece loses its own material, so whatever sets it apart must already be in its
// vertices.
WorldMaterial ContentBatcher::BatchGroup(WorldMaterial m) {
  switch (m) {
    case WorldMaterial::Road:
    case WorldMaterial::Marking: return WorldMaterial::Ground;
    case WorldMaterial::Foliage: return WorldMaterial::Buildings;
    default: return m;
  }
}

// Consumes `piece`. Its vertices are already in world coordinates, hence the identity transform.
void ContentBatcher::Add(WorldMaterial material, engine::MeshData&& piece, Detail detail) {
  if (piece.indices.empty()) return;
  if (piece.bounds.Empty()) piece.RecalculateBounds();
  batcher_.Add(std::make_shared<const engine::MeshData>(std::move(piece)), engine::Mat4(1),
              BatchGroupId(BatchGroup(material), detail));
}

void ContentBatcher::Add(WorldMaterial material, const std::shared_ptr<const engine::MeshData>& piece,
                         const engine::Mat4& transform, const engine::Color& tint, Detail detail) {
  // For example, Foliage at Near becomes Buildings (0) + 100 * 1 = 100, and Marking at Far becomes
  // Ground (1) + 100 * 2 = 201.
  batcher_.Add(piece, transform, BatchGroupId(BatchGroup(material), detail), tint);
}

void ContentBatcher::BuildInto(GeneratedContent& out) const {
  for (engine::MergedBatch& b : batcher_.Build()) {
    // Count before the move below empties the batch.
    out.triangles += b.data.TriangleCount();
    out.batches.push_back(std::move(b));
  }
}

}  // namespace tarmac
