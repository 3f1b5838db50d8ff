#pragma once
#include <string>

#include "platform/ui/ui_widget.h"

namespace engine {

// A group of widgets that stack together: everything below a panel draws as one group,
// above the widgets outside panels and stacked with other panels by `depth` (then by
// hierarchy order); inside, widgets stack by their own depth. The panel's alpha fades
// them all.
// With `clipping` on, nothing below it is drawn or touched outside the panel's own
// rectangle moved by `clipOffset` (scroll views move the content and the offset in
// opposite directions so the visible window stays put). A panel draws nothing itself
// unless it names a `backgroundSprite`, drawn 9-sliced in the panel's colour.
class UIPanel : public UIWidget {
 public:
  UIPanel() { isPanel_ = true; }
  bool clipping = false;
  Vec2 clipOffset{0, 0};
  std::string backgroundSprite;

  // The clip region in the panel's local units.
  Rect localClipRect() const;
  // ... and on screen (pixels from the bottom-left), as of now.
  Rect screenClipRect() const;
  // Whether a local rectangle of a widget below the panel would be seen at all.
  bool IsVisible(const Rect& screenRect) const;

  void Fill(UIDrawContext& ctx) override;
};

}  // namespace engine
