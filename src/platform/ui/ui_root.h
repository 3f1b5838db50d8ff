#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/sprite_batch.h"

namespace engine {

enum class UIScaleMode {
  FitHeight,  // the reference height fills the screen height (landscape phones)
  FitWidth,   // the reference width fills the screen width
  FitInside,  // the whole reference rectangle stays on screen
};

// The top of a user interface. It maps UI units to screen pixels: the root keeps its
// Transform at the centre of the screen with a uniform scale of pixels per unit, so the
// UI's world space is screen pixels from the bottom-left corner (the same space as
// Input's touches) and a child at local (0, 0) sits in the middle of the screen.
// With FitHeight on a 1280 x 720 reference, a 2560 x 1440 screen gets 2 pixels per unit
// and a 1600 x 720 screen shows 1600 units across. A root must be a top-level object.
//
// Enabled roots form the list that dialogs and the language switch use, in the order
// they were enabled. `sortOrder` stacks roots: higher draws on top.
class UIRoot : public Component {
 public:
  int referenceWidth = 1280;
  int referenceHeight = 720;
  UIScaleMode scaleMode = UIScaleMode::FitHeight;
  int sortOrder = 0;

  // Live (enabled) roots of the engine, oldest first.
  static std::vector<UIRoot*> List(Engine& engine);

  float pixelsPerUnit() const { return pixelsPerUnit_; }
  // The screen in UI units, and as a rectangle centred on the root's origin.
  Vec2 sizeInUnits() const { return screen_ / pixelsPerUnit_; }
  Rect rectInUnits() const;
  static float PixelsPerUnitFor(Vec2 screen, Vec2 reference, UIScaleMode mode);

  // Places the root for a screen of this size (the layout does it every frame).
  void UpdateScale(Vec2 screenPixels);

  void OnEnable() override;
  void OnDisable() override;

 private:
  float pixelsPerUnit_ = 1.0f;
  Vec2 screen_{1280, 720};
};

}  // namespace engine
