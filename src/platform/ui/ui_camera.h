#pragma once
#include <functional>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/input/input_types.h"

namespace engine {

class Engine;
class GameObject;
class Input;
class UIEventHandler;
class UISystem;

// A finger the UI camera follows from the moment it lands until it lifts.
struct UITouch {
  int fingerId = 0;
  Vec2 position{0, 0};       // screen pixels from the bottom-left
  Vec2 delta{0, 0};          // movement in the last step
  Vec2 totalDelta{0, 0};     // movement since it landed
  Vec2 pressPosition{0, 0};
  Ref<GameObject> pressed;   // the object it pressed (a slide button may take this over)
  Ref<GameObject> dragged;   // the object that gets its drags, once the drag has started
  Ref<GameObject> current;   // the object under it now
  Ref<GameObject> last;      // the object under it at the previous drag step
  bool dragStarted = false;
  bool clickable = true;     // false once it moved further than the click threshold
};

// Routes fingers (and the mouse, which Input presents as one more finger) to the
// objects under them. Each finger is tracked on its own, so two thumbs can hold the gas
// and steer at the same time. See UIEventHandler for the notifications and their order.
//
// A finger that slides off the object it pressed keeps that object pressed (it gets the
// drags, and the press-up when the finger lifts); the objects it crosses get drag-over
// and drag-out. That is how the pedals hand a press from one to the other (see
// UISlideButton-like receivers, which take `pressed` over in OnDragOver).
//
// UI world space is screen pixels (UIRoot), so the world-to-screen conversion is the
// identity in x and y; game code uses it anyway so it does not depend on that choice.
class UICamera {
 public:
  static constexpr float DRAG_THRESHOLD_PIXELS = 6.0f;
  static constexpr float CLICK_THRESHOLD_PIXELS = 40.0f;

  explicit UICamera(UISystem& ui) : ui_(ui) {}

  // The toolkit's camera of this engine (installs the UI if needed).
  static UICamera& Main(Engine& engine);

  float dragThreshold = DRAG_THRESHOLD_PIXELS;
  float clickThreshold = CLICK_THRESHOLD_PIXELS;

  Vec3 WorldToScreenPoint(const Vec3& world) const { return {world.x, world.y, 0}; }
  Vec3 ScreenToWorldPoint(const Vec3& screen) const { return {screen.x, screen.y, 0}; }

  const std::vector<UITouch>& touches() const { return touches_; }
  const UITouch* FindTouch(int fingerId) const;
  // The touch whose notification is being delivered; null outside the routing.
  UITouch* currentTouch() { return current_ >= 0 && current_ < int(touches_.size()) ? &touches_[current_] : nullptr; }
  // Where the finger handled last was (press, move or release).
  Vec2 lastTouchPosition() const { return lastTouchPosition_; }
  int lastTouchId() const { return lastTouchId_; }
  GameObject* hoveredObject() const { return hovered_.Get(); }

  // One frame of Input: every finger's phase, and the mouse pointer for hover.
  void ProcessInput(const Input& input);
  // One finger event, for callers that have no Input (scripted tests).
  void ProcessTouch(int fingerId, Vec2 position, TouchPhase phase);
  void ProcessHover(Vec2 mousePosition);
  // Lifts every finger without clicks (the window lost focus, an ad covered the game).
  void CancelAllTouches();

  // Calls `fn` on every enabled UIEventHandler component of `go` (null does nothing).
  static void Notify(GameObject* go, const std::function<void(UIEventHandler&)>& fn);
  static void SendPress(GameObject* go, bool isPressed);
  static void SendClick(GameObject* go);

 private:
  int IndexOf(int fingerId) const;
  void Press(int fingerId, Vec2 pos);
  void Move(int index, Vec2 pos);
  void Release(int index, bool cancelled);
  GameObject* Hit(Vec2 pos) const;

  UISystem& ui_;
  std::vector<UITouch> touches_;
  int current_ = -1;
  Vec2 lastTouchPosition_{0, 0};
  int lastTouchId_ = 0;
  Ref<GameObject> hovered_;
  Vec2 lastMouse_{0, 0};
  bool mouseSeen_ = false;
};

}  // namespace engine
