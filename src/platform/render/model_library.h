#pragma once
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/render/mesh_data.h"

namespace engine {
class Mesh;
}

namespace engine {

// Low-poly models by name ("car/compact/body", "prop/street_lamp"): each is a
// pure function that builds a vertex-coloured mesh, built once and then shared. Scene
// files and templates name them through ModelRenderer; world generators stamp their
// CPU data into static batches on worker threads.
class ModelLibrary {
 public:
  using Builder = std::function<engine::MeshData()>;

  // Every model; each family adds its builders once at start-up.
  static ModelLibrary& Instance();

  void Add(const std::string& name, Builder builder);
  bool Has(const std::string& name) const;
  std::vector<std::string> Names() const;

  // CPU data of a model, built on first use; null for an unknown name. Any thread.
  std::shared_ptr<const engine::MeshData> Data(const std::string& name);
  // The shared mesh drawn by renderers (so that equal models draw as one instanced
  // call); null for an unknown name. Main thread.
  std::shared_ptr<engine::Mesh> Mesh(const std::string& name);

 private:
  mutable std::mutex mutex_;
  std::map<std::string, Builder> builders_;
  std::map<std::string, std::shared_ptr<const engine::MeshData>> data_;
  std::map<std::string, std::shared_ptr<engine::Mesh>> meshes_;
};

}  // namespace engine
