#pragma once
#include <string>

#include "platform/core/math.h"
#include "platform/render/mesh_renderer.h"

namespace engine {

// A mesh renderer whose mesh is a named model of the ModelLibrary, so that scene files
// and templates can place the game's models: {"type": "ModelRenderer", "model":
// "car/compact/body", "color": [0.8, 0.1, 0.1]}. Renderers with the same model, colour
// and shading share one material (and draw as one instanced call) until someone asks
// for their own material, as the car's paint does.
class ModelRenderer : public engine::MeshRenderer {
 public:
  // Adds a ModelRenderer to `go`; logs and leaves it empty for an unknown model.
  static ModelRenderer* Attach(engine::GameObject& go, const std::string& model,
                               const engine::Color& color = engine::Color(1), bool unlit = false);

  const std::string& model() const { return model_; }
  void SetModel(const std::string& model);
  engine::Color color() const { return color_; }
  void SetColor(const engine::Color& color);
  bool unlit() const { return unlit_; }
  void SetUnlit(bool unlit);

  void Awake() override;

 private:
  void Apply();
  std::string model_;
  engine::Color color_{1, 1, 1, 1};
  bool unlit_ = false;
  bool warned_ = false;
};

}  // namespace engine
