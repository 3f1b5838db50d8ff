/*
 * Holds a mesh with its materials and enters itself in the engine's Renderer while enabled.
 * Materials and owned flags are parallel lists: the shared setters clear flags, while the
 * non-const getters clone a shared slot once and set its flag. World bounds are worked out on
 * demand and cached.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/core/engine.h"
#include "platform/render/renderer.h"

namespace engine {

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) : mesh_(std::move(mesh)) {
  if (material) SetSharedMaterial(std::move(material));
}

MeshRenderer::~MeshRenderer() {
  if (renderSlot_ >= 0 && gameObject())
    if (auto* r = engine().GetSystem<Renderer>()) r->Unregister(this);
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> m) {
  if (materials_.empty()) {
    materials_.push_back(std::move(m));
    owned_.push_back(false);
  } else {
    materials_[0] = std::move(m);
    owned_[0] = false;
  }
}

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> ms) {
  materials_ = std::move(ms);
  owned_.assign(materials_.size(), false);
}

void MeshRenderer::MakeOwn(size_t i) {
  // The flag stops a second clone, so a pointer handed out earlier stays current until a setter
  // replaces the material. A null slot stays null and unowned.
  if (owned_[i] || !materials_[i]) return;
  materials_[i] = materials_[i]->Clone();
  owned_[i] = true;
}

Material* MeshRenderer::material() {
  if (materials_.empty()) return nullptr;
  MakeOwn(0);
  return materials_[0].get();
}

const std::vector<std::shared_ptr<Material>>& MeshRenderer::materials() {
  for (size_t i = 0; i < materials_.size(); ++i) MakeOwn(i);
  return materials_;
}

void MeshRenderer::SetMaterial(std::shared_ptr<Material> m) {
  SetSharedMaterial(std::move(m));
  // SetSharedMaterial has made slot 0 if the list was empty, so this index exists. The flag keeps
  // material() from cloning.
  owned_[0] = true;
}

Bounds MeshRenderer::bounds() const {
  if (!mesh_ || !gameObject()) return {};
  const Transform& t = transform();
  const Mat4& world = t.localToWorldMatrix();
  // Another mesh, a moved transform or new local bounds in the same mesh each make the cached box
  // stale.
  if (cachedMesh_ != mesh_.get() || cachedStamp_ != t.worldStamp() || mesh_->BoundsVersion() != cachedMeshBounds_) {
    cachedBounds_ = mesh_->LocalBounds().Transformed(world);
    cachedMesh_ = mesh_.get();
    cachedStamp_ = t.worldStamp();
    cachedMeshBounds_ = mesh_->BoundsVersion();
  }
  return cachedBounds_;
}

void MeshRenderer::OnEnable() {
  if (auto* r = engine().GetSystem<Renderer>()) r->Register(this);
}

void MeshRenderer::OnDisable() {
  if (renderSlot_ < 0) return;
  if (auto* r = engine().GetSystem<Renderer>()) r->Unregister(this);
}

}  // namespace engine
