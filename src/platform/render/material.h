#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace engine {

enum class MaterialShader {
  Lit,    // sun, ambient, fog (and shadows where they are on)
  Unlit,  // colour x texture x vertex colour, fog only
};

// Colour and texture properties by name, as the game reads and writes them
// ("_Color" is the main colour). A renderer's materials are its own instances:
// see MeshRenderer::GetMaterial.
class Material {
 public:
  static constexpr std::string_view COLOR = "_Color";

  explicit Material(std::string name = "Default", MaterialShader shader = MaterialShader::Lit,
                    const Color& color = Color(1));
  static std::shared_ptr<Material> Create(std::string name = "Default", MaterialShader shader = MaterialShader::Lit,
                                          const Color& color = Color(1)) {
    return std::make_shared<Material>(std::move(name), shader, color);
  }
  // A copy with its own properties; the texture is shared (textures are not edited per car).
  std::shared_ptr<Material> Clone() const;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // A missing colour reads as white, a missing float as 0.
  Color GetColor(std::string_view property) const;
  void SetColor(std::string_view property, const Color& c);
  bool HasColor(std::string_view property) const;
  float GetFloat(std::string_view property) const;
  void SetFloat(std::string_view property, float v);

  Color color() const { return GetColor(COLOR); }
  void SetMainColor(const Color& c) { SetColor(COLOR, c); }

  MaterialShader shader;
  std::shared_ptr<Texture> mainTexture;
  // Scale of the texture coordinates (road markings repeat along the strip).
  Vec2 textureScale{1, 1};
  // Drawn after the opaque pass with alpha blending; also when "_Color" alpha < 1.
  bool transparent = false;
  // Both sides drawn (leaves, flags, thin panels).
  bool doubleSided = false;
  // Opaque materials draw in rising queue order, nearest first within a queue. Ground and
  // roads go in GROUND_QUEUE, after what stands on them, so that the depth test hides
  // them behind buildings before they are shaded.
  static constexpr int GEOMETRY_QUEUE = 2000;
  static constexpr int GROUND_QUEUE = 2100;
  int renderQueue = GEOMETRY_QUEUE;

  bool IsTransparent() const { return transparent || color().w < 0.999f; }

 private:
  std::string name_;
  std::map<std::string, Color, std::less<>> colors_;
  std::map<std::string, float, std::less<>> floats_;
};

}  // namespace engine
