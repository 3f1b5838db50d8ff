#pragma once
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/bounds.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace engine {

// Draws a mesh with one material per sub-mesh. The materials handed in are shared
// (a template's); the first call to material()/materials() gives this renderer its
// own copies, so repainting one car leaves the template and every other car alone.
// Without a Renderer system in the engine it holds its data and draws nothing.
class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material);
  ~MeshRenderer() override;

  void SetMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }
  const std::shared_ptr<Mesh>& mesh() const { return mesh_; }

  // Shared materials: no copy is made.
  void SetSharedMaterial(std::shared_ptr<Material> m);
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> ms);
  Material* sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0].get(); }
  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }

  // This renderer's own instance of its first material (made on first use); null without one.
  Material* material();
  // Own instances of every material.
  const std::vector<std::shared_ptr<Material>>& materials();
  // Puts `m` in as this renderer's own (no copy; the caller gave it away).
  void SetMaterial(std::shared_ptr<Material> m);

  // World-space box around the mesh; empty without a mesh.
  Bounds bounds() const;

  bool castShadows = true;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Renderer;
  void MakeOwn(size_t i);

  std::shared_ptr<Mesh> mesh_;
  std::vector<std::shared_ptr<Material>> materials_;
  std::vector<bool> owned_;
  int renderSlot_ = -1;  // place in the Renderer's list, -1 when not in it
  // World bounds as of the transform's world stamp and the mesh they were made for: most
  // renderers (the whole static world) never move, and culling asks every frame.
  mutable Bounds cachedBounds_;
  mutable unsigned cachedStamp_ = 0;
  mutable const Mesh* cachedMesh_ = nullptr;
  mutable unsigned cachedMeshBounds_ = 0;
};

}  // namespace engine
