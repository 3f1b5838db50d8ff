#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// The 32 named layers and which pairs collide (assets/layers.json, docs/layers.md).
class Layers {
 public:
  static constexpr int COUNT = 32;
  Layers();

  // Reads names and the collision matrix; returns false (and logs) on a bad file.
  bool LoadFromFile(const std::string& path);
  bool LoadFromJsonText(const std::string& text, const std::string& sourceName);

  // -1 when no layer has that name.
  int NameToLayer(std::string_view name) const;
  const std::string& LayerToName(int layer) const;
  // Bit mask of the named layers; unknown names are skipped.
  std::uint32_t GetMask(std::initializer_list<std::string_view> names) const;

  bool Collides(int a, int b) const;
  void SetCollides(int a, int b, bool collide);
  // Layers that `layer` collides with, as a mask.
  std::uint32_t CollisionMask(int layer) const { return (layer >= 0 && layer < COUNT) ? matrix_[layer] : 0; }

 private:
  std::array<std::string, COUNT> names_;
  std::array<std::uint32_t, COUNT> matrix_;
};

}  // namespace engine
