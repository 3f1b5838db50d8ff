#pragma once
#include <functional>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/render/sprite_batch.h"

namespace engine {

class UIPanel;

enum class UIScrollMovement { Horizontal, Vertical, Unrestricted };

enum class UIDragEffect {
  None,               // the content follows the finger and stops when it lifts
  Momentum,           // it keeps gliding after a flick; the bounds are a hard stop
  MomentumAndSpring,  // it glides, stretches past the bounds and springs back
};

// A window onto content larger than it. Sits on an object with a clipping UIPanel (the
// window); the content is everything below that object. Scrolling moves the object and
// the panel's clip offset in opposite directions, so the window stays on screen while
// the content slides under it.
//
// Fingers reach it through UIDragScrollView on the content (or on a background); the
// scroll view itself takes no touches. Motion runs on real time, so lists scroll while
// the game is paused. Distances are in the scroll view's parent units.
class UIScrollView : public Component {
 public:
  UIScrollMovement movement = UIScrollMovement::Horizontal;
  UIDragEffect dragEffect = UIDragEffect::MomentumAndSpring;
  bool restrictWithinPanel = true;
  bool disableDragIfFits = false;
  float momentumAmount = 35.0f;
  float dampenStrength = 9.0f;
  float springStrength = 8.0f;

  Event<> onDragStarted;
  Event<> onDragFinished;
  // Raised when a spring (bounds or centring) reaches its target.
  Event<> onSpringFinished;

  UIPanel* panel() const;
  bool canMoveHorizontally() const { return movement != UIScrollMovement::Vertical; }
  bool canMoveVertically() const { return movement != UIScrollMovement::Horizontal; }
  bool isDragging() const { return pressed_ && dragStarted_; }
  bool isSpringing() const { return springing_; }
  Vec2 currentMomentum() const { return momentum_; }
  void SetMomentum(Vec2 m) { momentum_ = m; }

  // Bounds of every visible widget below, in this object's local units.
  Rect bounds() const;
  // How far the content must move to lie within the window (zero when it does).
  Vec2 ConstrainOffset(bool horizontal = true, bool vertical = true) const;
  // Pulls the content back within the window, at once or with a spring. Returns whether
  // it had to: an auto-scroller reverses when this says true.
  bool RestrictWithinBounds(bool instant, bool horizontal = true, bool vertical = true);
  // Moves the content by `delta` (the window stays).
  void MoveRelative(Vec2 delta);
  // Puts the content back at its start: left edge (horizontal) or top edge (vertical)
  // of the content at the window's.
  void ResetPosition();
  // Slides the object to `localPosition` with a spring.
  void SpringTo(Vec2 localPosition, float strength);
  void StopSpring() { springing_ = false; }

  // Finger input, usually from UIDragScrollView: screen pixels.
  void Press(bool isPressed);
  void Drag(Vec2 screenDelta);

  void LateUpdate() override;
  void OnDisable() override;

 private:
  Vec2 ToParentUnits(Vec2 screenDelta) const;
  Vec2 Allowed(Vec2 v) const;
  void StepSpring(float dt);
  void StepMomentum(float dt);

  bool pressed_ = false;
  bool dragStarted_ = false;
  Vec2 momentum_{0, 0};
  bool springing_ = false;
  Vec2 springTarget_{0, 0};
  float springStrengthNow_ = 8.0f;
};

}  // namespace engine
