#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/atlas_canvas.h"
#include "platform/ui/ui_atlas.h"

namespace engine {

// Packs sprites painted in code into one RGBA texture (shelf packing, 2 texels of
// padding that repeat each sprite's edge so filtering never bleeds between sprites).
//
// BuildDefault() makes the game's atlas: rounded panels and buttons (9-sliced), arrows,
// pedals, the steering wheel, the three language flags, HUD icons, the driver-aid
// badges, toggle and slider parts, the colour picker's palette, the promo cards and a
// white texel for plain quads. All white parts are meant to be tinted by the widget.
class AtlasBuilder {
 public:
  using Paint = std::function<void(AtlasCanvas&)>;
  static constexpr int PADDING = 2;
  static constexpr int MAX_SIZE = 4096;

  struct Border {
    int left, right, top, bottom;
    static Border All(int b) { return {b, b, b, b}; }
  };

  void Add(std::string name, int width, int height, Paint paint, Border border = {});
  // Null (logged) when the sprites cannot fit in MAX_SIZE x MAX_SIZE.
  std::shared_ptr<UIAtlas> Build(const std::string& textureName = "ui atlas") const;

  static std::shared_ptr<UIAtlas> BuildDefault();

 private:
  struct Entry {
    std::string name;
    int width, height;
    Paint paint;
    Border border;
  };
  static void Extrude(std::vector<std::uint8_t>& px, int atlasWidth, const UISpriteData& s);
  std::vector<Entry> entries_;
};

}  // namespace engine
