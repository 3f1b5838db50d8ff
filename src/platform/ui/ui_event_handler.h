#pragma once
#include "platform/core/math.h"

namespace engine {

class GameObject;

// What the UI camera tells the components of the object under a finger. A component
// that wants these notifications also derives from UIEventHandler; the camera calls
// every enabled handler on the object, in component order. Positions are in screen
// pixels from the bottom-left corner (the same space as Input's touches).
//
//   OnPress(true)        a finger went down on the object (or a slide button took over)
//   OnPress(false)       that finger came up, was cancelled or was taken over
//   OnClick()            the finger came up over the object it pressed, without a long drag
//   OnDragStart()        the pressing finger moved past the drag threshold
//   OnDrag(delta)        the pressing finger moved (pixels since the last frame)
//   OnDragEnd()          the dragging finger came up
//   OnDragOver(dragged)  a dragging finger arrived over this object; `dragged` is the
//                        object it is dragging (may be null: it went down on nothing)
//   OnDragOut(dragged)   a dragging finger left this object
//   OnHover(bool)        the mouse pointer (no button held) entered or left the object
class UIEventHandler {
 public:
  virtual ~UIEventHandler() = default;
  virtual void OnPress(bool /*isPressed*/) {}
  virtual void OnClick() {}
  virtual void OnDragStart() {}
  virtual void OnDrag(Vec2 /*delta*/) {}
  virtual void OnDragEnd() {}
  virtual void OnDragOver(GameObject* /*dragged*/) {}
  virtual void OnDragOut(GameObject* /*dragged*/) {}
  virtual void OnHover(bool /*isOver*/) {}
};

// Components that show localised text: told when the language changes, if they sit
// under a UI root (the toolkit walks the roots' active objects).
class UILocalizable {
 public:
  virtual ~UILocalizable() = default;
  virtual void OnLocalize() = 0;
};

}  // namespace engine
