#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/sprite_batch.h"
#include "platform/render/texture.h"

namespace engine {

// One picture in an atlas, in texels from the atlas's top-left corner. The borders are
// the 9-slice margins (texels) that keep their size when a sliced sprite is stretched.
struct UISpriteData {
  std::string name;
  int x = 0, y = 0, width = 0, height = 0;
  int borderLeft = 0, borderRight = 0, borderTop = 0, borderBottom = 0;
  bool HasBorder() const { return borderLeft || borderRight || borderTop || borderBottom; }
};

// A texture with named sprites: what UISprite draws from.
class UIAtlas {
 public:
  UIAtlas(std::shared_ptr<Texture> texture, std::vector<UISpriteData> sprites);

  const Texture* texture() const { return texture_.get(); }
  std::shared_ptr<Texture> texturePtr() const { return texture_; }
  // Null when the atlas has no sprite of that name.
  const UISpriteData* Find(std::string_view name) const;
  // The sprite's rectangle in 0..1 texture coordinates (v down), optionally an inner part
  // given in texels from the sprite's own corner.
  Rect Uv(const UISpriteData& s) const;
  Rect Uv(const UISpriteData& s, float x, float y, float w, float h) const;
  std::vector<std::string> SpriteNames() const;
  std::size_t size() const { return sprites_.size(); }

 private:
  std::shared_ptr<Texture> texture_;
  std::vector<UISpriteData> sprites_;
  std::unordered_map<std::string, std::size_t> index_;
};

}  // namespace engine
