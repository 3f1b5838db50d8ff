#include "platform/render/model_renderer.h"

#include <map>
#include <tuple>

#include "platform/render/model_library.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/material.h"

namespace engine {

namespace {
std::shared_ptr<engine::Material> SharedMaterial(const engine::Color& c, bool unlit) {
  // Main thread only, like every renderer.
  static std::map<std::tuple<std::uint32_t, bool>, std::shared_ptr<engine::Material>> cache;
  auto key = std::make_tuple(engine::PackColor(c), unlit);
  auto& slot = cache[key];
  if (!slot)
    slot = engine::Material::Create(unlit ? "Model Unlit" : "Model", unlit ? engine::MaterialShader::Unlit
                                                                           : engine::MaterialShader::Lit, c);
  return slot;
}
}  // namespace

ModelRenderer* ModelRenderer::Attach(engine::GameObject& go, const std::string& model, const engine::Color& color,
                                     bool unlit) {
  auto* r = go.AddComponent<ModelRenderer>();
  r->color_ = color;
  r->unlit_ = unlit;
  r->SetModel(model);
  return r;
}

void ModelRenderer::SetModel(const std::string& model) {
  model_ = model;
  warned_ = false;
  Apply();
}

void ModelRenderer::SetColor(const engine::Color& color) {
  color_ = color;
  Apply();
}

void ModelRenderer::SetUnlit(bool unlit) {
  unlit_ = unlit;
  Apply();
}

void ModelRenderer::Awake() {
  if (!model_.empty() && !mesh() && !warned_) {
    warned_ = true;
    engine::Log::Warning("ModelRenderer: no model named '" + model_ + "'", gameObject());
  }
}

void ModelRenderer::Apply() {
  if (!model_.empty()) SetMesh(ModelLibrary::Instance().Mesh(model_));
  // Fields are set while a scene or template loads, before anyone takes the renderer's
  // own material (a car's paint), so the shared one can always be swapped here.
  SetSharedMaterial(SharedMaterial(color_, unlit_));
}

}  // namespace engine
