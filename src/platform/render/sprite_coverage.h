#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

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
  // `Trim` done band by band: the quad is cut across into bands of texel rows, each
  // trimmed to what shows in its rows (a round button loses its corners, a glyph its
  // empty sides), and appended to `out`. Cutting costs the rasteriser a quad's setup, so
  // rows stay in one band unless a cut leaves out at least `minSaving` pixels. A band's
  // opaque white middle comes last, untextured. Axis-aligned quads only; others go as
  // `Trim` leaves them, and nothing goes when nothing shows.
  void Split(const SpriteQuad& q, float minSaving, std::vector<SpriteQuad>& out);
  // A band's middle that samples opaque white only goes untextured (the same pixels
  // without a texture fetch each) when it is at least this large, in pixels.
  static constexpr float UNTEXTURED_MIDDLE_MIN_PIXELS = 1024;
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
  // Texel columns [x0, x1) of a row whose samples can show; none when x0 >= x1.
  struct Span {
    int x0 = 0, x1 = 0;
    bool Empty() const { return x0 >= x1; }
  };
  // A texel row: what can show of it, and the columns whose samples read opaque white only.
  struct Row {
    Span shows, white;
  };
  // The band of `q` over texels x0..x1, y0..y1 of its uv rectangle `uv`, with its
  // opaque white middle `white` drawn untextured when that is large enough to pay.
  static void EmitBand(const SpriteQuad& q, const Rect& uv, Span shows, Span white, float y0, float y1,
                       float pixelsPerTexel, std::vector<SpriteQuad>& out);
  // The part of `q` over texels x0..x1, y0..y1 of its uv rectangle `uv`.
  static SpriteQuad Piece(const SpriteQuad& q, const Rect& uv, float x0, float y0, float x1, float y1);
  static Key KeyOf(const Texture& texture, const Rect& uv);
  static bool Known(const Texture& texture, const Key& key);
  static Region Scan(const Texture& texture, int x0, int y0, int x1, int y1);
  // What `Scan` finds for each one-texel row of the key's rectangle alone.
  static std::vector<Row> ScanRows(const Texture& texture, const Key& key);
  const std::vector<Row>& RowsOf(const Texture& texture, const Key& key);
  std::unordered_map<Key, Region, KeyHash> regions_;
  std::unordered_map<Key, std::vector<Row>, KeyHash> rows_;
};

}  // namespace engine
