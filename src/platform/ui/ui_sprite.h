#pragma once
#include <string>

#include "platform/ui/ui_atlas.h"

#include "platform/ui/ui_widget.h"

namespace engine {

enum class UISpriteType {
  Simple,  // the picture stretched over the widget
  Sliced,  // 9-slice: the atlas borders keep their size (panels, buttons)
  Filled,  // only `fillAmount` of the picture is shown (bars, dials, radial timers); a
           // bar whose sprite has 9-slice borders is sliced and then cut
};

enum class UIFillDirection {
  Horizontal,  // grows from the left (from the right when inverted)
  Vertical,    // grows from the bottom (from the top when inverted)
  Radial360,   // sweeps clockwise from twelve o'clock (anticlockwise when inverted)
};

// A picture from the UI atlas, by name.
class UISprite : public UIWidget {
 public:
  std::string spriteName;
  UISpriteType type = UISpriteType::Simple;
  UIFillDirection fillDirection = UIFillDirection::Horizontal;
  float fillAmount = 1.0f;
  bool invertFill = false;

  const std::string& sprite() const { return spriteName; }
  void SetSprite(std::string name) { spriteName = std::move(name); }
  // 0..1, clamped.
  void SetFillAmount(float amount) { fillAmount = Clamp01(amount); }
  // Sizes the widget to the sprite's texels (one unit per texel).
  void MakePixelPerfect();

  void Fill(UIDrawContext& ctx) override;

 private:
  void FillBar(UIDrawContext& ctx, const UISpriteData& s, const Rect& uv);
  void FillRadial(UIDrawContext& ctx, const Rect& uv);
  // The last look-up, redone only when the name or the atlas changes.
  const UISpriteData* Lookup(UIDrawContext& ctx);
  const UISpriteData* cached_ = nullptr;
  const void* cachedAtlas_ = nullptr;
  std::string cachedName_;
};

}  // namespace engine
