#pragma once

namespace engine {

class AtlasBuilder;
class AtlasCanvas;

// The store pictures of the sibling titles that the promo panels, the "more games"
// lists and the promotion pop-up show: each title has its own scene, palette and logo
// (a desert rally, its night sequel, a mountain climb, its winter sequel, a speedboat
// race and a city taxi game), painted in code like the rest of the atlas.
class AtlasPromoArt {
 public:
  static constexpr int WIDTH = 320;
  static constexpr int HEIGHT = 160;

  static void AddAll(AtlasBuilder& b);

  static void PaintOrvik(AtlasCanvas& c);
  static void PaintOrvikNight(AtlasCanvas& c);
  static void PaintTalus(AtlasCanvas& c);
  static void PaintTalusWinter(AtlasCanvas& c);
  static void PaintMerrow(AtlasCanvas& c);
  static void PaintQuint(AtlasCanvas& c);
};

}  // namespace engine
