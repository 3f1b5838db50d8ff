/*
 * Stores colours and floats by property name in two separate maps. Their transparent comparison
 * lets a string_view be looked up directly, so a string is built only when a new name is added.
 */
#include "platform/render/material.h"

namespace engine {

Material::Material(std::string name, MaterialShader shaderKind, const Color& color)
    : shader(shaderKind), name_(std::move(name)) {
  colors_[std::string(COLOR)] = color;
}

std::shared_ptr<Material> Material::Clone() const {
  auto m = std::make_shared<Material>(*this);
  // The suffix is added once: a clone of "Body (Instance)" keeps that name.
  if (m->name_.find(" (Instance)") == std::string::npos) m->name_ += " (Instance)";
  return m;
}

// Uses find rather than operator[], so reading a missing property does not add it and HasColor
// stays truthful.
Color Material::GetColor(std::string_view property) const {
  auto it = colors_.find(property);
  return it == colors_.end() ? Color(1) : it->second;
}

void Material::SetColor(std::string_view property, const Color& c) {
  auto it = colors_.find(property);
  if (it == colors_.end())
    colors_.emplace(std::string(property), c);
  else
    it->second = c;
}

bool Material::HasColor(std::string_view property) const { return colors_.find(property) != colors_.end(); }

float Material::GetFloat(std::string_view property) const {
  auto it = floats_.find(property);
  return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetFloat(std::string_view property, float v) {
  auto it = floats_.find(property);
  if (it == floats_.end())
    floats_.emplace(std::string(property), v);
  else
    it->second = v;
}

}  // namespace engine
