#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/math.h"
#include "platform/render/sprite_batch.h"
#include "platform/ui/ui_atlas.h"

namespace engine {

class Font;
class UISystem;
class UIWidget;

// What a widget's Fill draws with. Widgets work in their local units (y up); the context
// maps them through the object's transform to UI world space (screen pixels from the
// bottom-left) and then to the batch's pixels (from the top-left, y down).
class UIDrawContext {
 public:
  UIDrawContext(SpriteBatch& batch, UISystem& ui, float screenHeight);

  SpriteBatch& batch() { return batch_; }
  const UIAtlas* atlas() const { return atlas_; }
  Font* font() const { return font_; }
  // Null and one warning per name when the atlas has no such sprite.
  const UISpriteData* FindSprite(std::string_view name);

  // A quad covering `local` with the texture part `uv` (0..1, v down).
  void Quad(const UIWidget& w, const Rect& local, const Rect& uv, const Color& c, const Texture* tex);
  // Any four local points, each with its texture coordinate (fans, fills).
  void Polygon(const UIWidget& w, const Vec2 local[4], const Vec2 uv[4], const Color& c, const Texture* tex);
  void SimpleSprite(const UIWidget& w, std::string_view sprite, const Rect& local, const Color& c);
  // 9-slice: the sprite's borders keep their size in units, the middle stretches.
  // A sprite without borders is drawn simple. With `cut`, only the part of it inside
  // that local rectangle is drawn (bars that fill up keep their rounded ends).
  void SlicedSprite(const UIWidget& w, std::string_view sprite, const Rect& local, const Color& c,
                    const Rect* cut = nullptr);
  void SlicedSprite(const UIWidget& w, const UISpriteData& sprite, const Rect& local, const Color& c,
                    const Rect* cut = nullptr);
  // Quad() of the part of `local` inside `cut`, its texture part cut to match.
  void CutQuad(const UIWidget& w, const Rect& local, const Rect& uv, const Rect& cut, const Color& c,
               const Texture* tex);
  // Text with its first line's top-left at `localTopLeft`; `fontSize` in units. Text
  // follows the widget's position and scale but not its rotation.
  void Text(const UIWidget& w, std::string_view utf8, Vec2 localTopLeft, float fontSize, const Color& c);

  // The screen position (batch pixels, y down) of a local point of `w`.
  Vec2 ToBatch(const UIWidget& w, Vec2 local) const;

 private:
  SpriteBatch& batch_;
  UISystem& ui_;
  const UIAtlas* atlas_;
  Font* font_ = nullptr;
  bool fontLoaded_ = false;
  float screenHeight_;
};

}  // namespace engine
