/*
 * Finds sprites by name through an index built once in the constructor, and turns texel rectangles
 * into texture coordinates.
 */
#include "platform/ui/ui_atlas.h"

namespace engine {

UIAtlas::UIAtlas(std::shared_ptr<Texture> texture, std::vector<UISpriteData> sprites)
    : texture_(std::move(texture)), sprites_(std::move(sprites)) {
  // When two sprites share a name, the later one wins.
  for (size_t i = 0; i < sprites_.size(); ++i) index_[sprites_[i].name] = i;
}

const UISpriteData* UIAtlas::Find(std::string_view name) const {
  auto it = index_.find(std::string(name));
  return it == index_.end() ? nullptr : &sprites_[it->second];
}

Rect UIAtlas::Uv(const UISpriteData& s) const { return Uv(s, 0, 0, float(s.width), float(s.height)); }

Rect UIAtlas::Uv(const UISpriteData& s, float x, float y, float w, float h) const {
  const float tw = texture_ ? float(texture_->Width()) : 1.0f, th = texture_ ? float(texture_->Height()) : 1.0f;
  // A sprite at x 64, 32 wide, in a 256-wide texture gives 0.25 and 0.125.
  return {(s.x + x) / tw, (s.y + y) / th, w / tw, h / th};
}

std::vector<std::string> UIAtlas::SpriteNames() const {
  std::vector<std::string> out;
  for (auto& s : sprites_) out.push_back(s.name);
  return out;
}

}  // namespace engine
