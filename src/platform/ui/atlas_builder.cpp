/*
 * Lays out the added sprites on shelves, paints them and joins them into one texture. Build tries
 * widths from 512 upward using the sprite sizes alone, and calls the paint functions only once a
 * layout fits. Each picture is then copied to its place and its edge repeated into the padding
 * around it. Add just stores the paint function, so whatever it refers to must live until Build.
 */
#include "platform/ui/atlas_builder.h"

#include <algorithm>
#include <numeric>

#include "platform/core/log.h"
#include "platform/ui/atlas_icons.h"

namespace engine {

void AtlasBuilder::Add(std::string name, int width, int height, Paint paint, Border border) {
  entries_.push_back({std::move(name), width, height, std::move(paint), border});
}

void AtlasBuilder::Extrude(std::vector<std::uint8_t>& px, int aw, const UISpriteData& s) {
  auto texel = [&](int x, int y) { return &px[(static_cast<size_t>(y) * aw + x) * 4]; };
  for (int y = s.y - PADDING; y < s.y + s.height + PADDING; ++y)
    for (int x = s.x - PADDING; x < s.x + s.width + PADDING; ++x) {
      if (x >= s.x && x < s.x + s.width && y >= s.y && y < s.y + s.height) continue;
      // The nearest sprite texel: the padding corner at (s.x - 2, s.y - 2) takes its colour from
      // (s.x, s.y).
      int cx = std::clamp(x, s.x, s.x + s.width - 1), cy = std::clamp(y, s.y, s.y + s.height - 1);
      std::copy_n(texel(cx, cy), 4, texel(x, y));
    }
}

std::shared_ptr<UIAtlas> AtlasBuilder::Build(const std::string& textureName) const {
  // Tallest first keeps the shelves tight.
  std::vector<size_t> order(entries_.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return entries_[a].height > entries_[b].height; });

  for (int width = 512; width <= MAX_SIZE; width *= 2) {
    std::vector<UISpriteData> placed(entries_.size());
    int x = 0, y = 0, shelf = 0;
    bool fits = true;
    for (size_t i : order) {
      const Entry& e = entries_[i];
      const int w = e.width + 2 * PADDING, h = e.height + 2 * PADDING;
      if (w > width) fits = false;
      // Slots 200 wide in a 512 texture: two fit, the third would end at 600 and opens a new shelf
      // below the tallest slot of this one.
      if (x + w > width) x = 0, y += shelf, shelf = 0;
      placed[i] = {e.name, x + PADDING, y + PADDING, e.width, e.height,
                   e.border.left, e.border.right, e.border.top, e.border.bottom};
      x += w;
      shelf = std::max(shelf, h);
    }
    int height = 1;
    while (height < y + shelf) height *= 2;
    if (!fits || height > MAX_SIZE) continue;
    // 600 rows of shelves round up to 1024, so a 512 wide texture is passed over for a 1024 wide
    // one.
    if (height > width && width < MAX_SIZE) continue;  // prefer square-ish textures

    std::vector<std::uint8_t> px(static_cast<size_t>(width) * height * 4, 0);
    for (size_t i = 0; i < entries_.size(); ++i) {
      AtlasCanvas canvas(entries_[i].width, entries_[i].height);
      if (entries_[i].paint) entries_[i].paint(canvas);
      canvas.CopyTo(px, width, placed[i].x, placed[i].y);
      // Reads the sprite's finished edge texels, so it must follow CopyTo.
      Extrude(px, width, placed[i]);
    }
    AtlasCanvas::ForgetFonts();
    auto texture = Texture::Create(width, height, std::move(px), textureName);
    // Megabytes that nothing edits once painted: kept in GL alone after the upload.
    texture->KeepOnlyGpuCopy();
    return std::make_shared<UIAtlas>(texture, std::move(placed));
  }
  Log::Error("AtlasBuilder: the sprites do not fit in one texture");
  return nullptr;
}

std::shared_ptr<UIAtlas> AtlasBuilder::BuildDefault() {
  AtlasBuilder b;
  AtlasIcons::AddAll(b);
  return b.Build();
}

}  // namespace engine
