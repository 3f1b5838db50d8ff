#pragma once
#include <cstdint>
#include <unordered_map>

#include "platform/render/sprite_batch.h"

namespace engine {

// Which pixels of a UI quad can change the picture. A sprite's region of the atlas is
// often mostly transparent (round buttons, icons, glyphs in their cells): a software
// rasteriser still shades every pixel of the quad. `Trim` shrinks a quad to the texels
// that are not fully transparent (one texel of margin for filtering), so the pixels left
// out are exactly those that blended nothing. `Covers` tells when a later quad overwrites
// an earlier one wholly (opaque texels, full colour), so the earlier one need not be drawn.
class SpriteCoverage {
 public:
  struct Region {
    // The part of the queried uv rectangle whose texels show (0..1, v down); empty when
    // none does.
    Rect uv;
    bool empty = false;
    // Every texel a sample of the region can touch is fully opaque; and opaque white.
    bool opaque = false;
    bool white = false;
  };

  // The region of `texture` under `uv`, worked out once per texture content.
  const Region& Of(const Texture& texture, const Rect& uv);

  // Shrinks `q` to what shows; false when nothing does. Quads it cannot reason about
  // exactly (not a parallelogram, uvs not an axis-aligned rectangle, repeating or
  // mipmapped textures) are left whole.
  bool Trim(SpriteQuad& q);
  // An unclipped axis-aligned rectangle of full colour over opaque texels (or none):
  // whatever was drawn under it is gone.
  bool Opaque(const SpriteQuad& q);
  // The quad samples opaque white only: drawn untextured it gives the same pixels
  // without a texture fetch each.
  bool SamplesWhite(const SpriteQuad& q);
  // Whether `top`, drawn after `below`, hides every pixel of it (opaque, around it).
  bool Covers(const SpriteQuad& top, const SpriteQuad& below);

 private:
  struct Key {
    std::uint64_t stamp;
    int x0, y0, x1, y1;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  static Region Scan(const Texture& texture, int x0, int y0, int x1, int y1);
  std::unordered_map<Key, Region, KeyHash> regions_;
};

}  // namespace engine
