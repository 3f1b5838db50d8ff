#pragma once
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/sprite_batch.h"

namespace engine {

class UIDrawContext;
class UISystem;

enum class UIStretch { None, Horizontal, Vertical, Both };

// Base of everything the UI draws. A widget is a rectangle in its object's local space,
// in UI units (the reference resolution of its UIRoot, for example 1280 x 720):
//
//   - The object's Transform places the widget: local position relative to the parent
//     object, in UI units, x right and y UP. Rotation about Z turns it (positive is
//     counter-clockwise on screen); scale scales it.
//   - `pivot` is the point of the rectangle that sits on the transform's origin, 0..1
//     from the bottom-left: (0.5, 0.5) centres it, (0, 1) hangs it from its top-left.
//   - Anchoring (optional) sets the local position every frame from the rectangle of
//     the nearest ancestor widget (or the root's screen rectangle): the point `anchor`
//     (0..1 from its bottom-left) plus `anchorOffset` units. A HUD button anchored to
//     (1, 0) stays in the bottom-right corner whatever the screen's aspect ratio.
//   - `stretch` makes the width and/or height follow that same parent rectangle, less
//     `stretchInset` units on each side (full-screen backgrounds).
//
// Drawing order: widgets outside panels form one group and each UIPanel a group of its
// own, drawn above, stacked by panel depth and then hierarchy. Within a group, widgets
// sort by depth, then hierarchy (parents before children, earlier siblings first). A
// widget's depth adds to its parent widget's (a panel starts again from 0), so a
// button's label stays above the button however the button is lifted. Later draws on
// top and takes the touch first. One widget per object.
//
// Colour and alpha: `color` tints the widget; its alpha multiplies with every ancestor
// widget's alpha (a panel at alpha 0.5 fades all it holds). `visible` false hides the
// widget and everything below it from drawing and touches while its components keep
// running; deactivating the object also stops them.
class UIWidget : public Component {
 public:
  float width = 100.0f;
  float height = 100.0f;
  Vec2 pivot{0.5f, 0.5f};
  Color color{1, 1, 1, 1};
  int depth = 0;
  bool visible = true;
  bool anchored = false;
  Vec2 anchor{0.5f, 0.5f};
  Vec2 anchorOffset{0, 0};
  UIStretch stretch = UIStretch::None;
  Vec2 stretchInset{0, 0};

  Vec2 size() const { return {width, height}; }
  void SetSize(Vec2 s) { width = s.x, height = s.y; }
  float alpha() const { return color.w; }
  void SetAlpha(float a) { color.w = a; }
  void SetColor(const Color& c) { color = c; }
  void SetVisible(bool v) { visible = v; }
  // Visible flags of this widget and its ancestor widgets, and the object active.
  bool isVisible() const;

  // The rectangle in local units: x, y is its bottom-left corner.
  Rect localRect() const { return {-pivot.x * width, -pivot.y * height, width, height}; }
  Vec3 localCenter() const { return {(0.5f - pivot.x) * width, (0.5f - pivot.y) * height, 0}; }
  // In UI world space, which is screen pixels from the bottom-left (see UIRoot).
  // Corners: bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(Vec3 out[4]) const;
  Vec3 worldCenter() const;
  // The screen-aligned bounds of the corners, pixels from the bottom-left.
  Rect screenRect() const;

  // Alpha including the ancestors', as of the last layout.
  float finalAlpha() const { return finalAlpha_; }
  Color finalColor() const { return {color.x, color.y, color.z, finalAlpha_}; }

  // Panels start a draw group (the layout asks this for every widget, every frame).
  bool isPanel() const { return isPanel_; }

  // Layout step, run every frame before drawing, parents first: widgets that size
  // themselves from their content (labels) do it here.
  virtual void OnLayout() {}
  // Queues the widget's quads; the base widget draws nothing (a group or a hit area).
  virtual void Fill(UIDrawContext& /*ctx*/) {}

 protected:
  UISystem* ui() const;
  bool isPanel_ = false;

 private:
  friend class UILayout;
  float finalAlpha_ = 1.0f;
};

}  // namespace engine
