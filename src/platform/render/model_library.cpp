#include "platform/render/model_library.h"

#include "platform/render/mesh.h"

namespace engine {

ModelLibrary& ModelLibrary::Instance() {
  // Never destroyed: worker threads may still read a model while the program exits.
  static ModelLibrary* library = new ModelLibrary();
  return *library;
}

void ModelLibrary::Add(const std::string& name, Builder builder) {
  std::lock_guard lock(mutex_);
  builders_[name] = std::move(builder);
  data_.erase(name);
  meshes_.erase(name);
}

bool ModelLibrary::Has(const std::string& name) const {
  std::lock_guard lock(mutex_);
  return builders_.count(name) > 0;
}

std::vector<std::string> ModelLibrary::Names() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (auto& [name, b] : builders_) out.push_back(name);
  return out;
}

std::shared_ptr<const engine::MeshData> ModelLibrary::Data(const std::string& name) {
  Builder builder;
  {
    std::lock_guard lock(mutex_);
    if (auto it = data_.find(name); it != data_.end()) return it->second;
    auto b = builders_.find(name);
    if (b == builders_.end()) return nullptr;
    builder = b->second;
  }
  // Built outside the lock: two threads may build the same model once each, and the
  // first one stored wins.
  auto built = std::make_shared<engine::MeshData>(builder());
  if (built->bounds.Empty()) built->RecalculateBounds();
  std::lock_guard lock(mutex_);
  return data_.emplace(name, std::move(built)).first->second;
}

std::shared_ptr<engine::Mesh> ModelLibrary::Mesh(const std::string& name) {
  {
    std::lock_guard lock(mutex_);
    if (auto it = meshes_.find(name); it != meshes_.end()) return it->second;
  }
  auto data = Data(name);
  if (!data) return nullptr;
  auto mesh = engine::Mesh::Create(*data, name);
  std::lock_guard lock(mutex_);
  return meshes_.emplace(name, std::move(mesh)).first->second;
}

}  // namespace engine
