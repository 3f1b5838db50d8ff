/*
 * Scrolls content by moving the panel's transform and shifting its clipOffset the opposite way.
 * MoveRelative does both, and drags, glides, springs and corrections go through it. Press and Drag
 * take the pointer's input and build up momentum_; LateUpdate then steps the spring or, once
 * released, the glide. ConstrainOffset compares the content's bounds with the clip region and
 * gives the move that brings the content back.
 */
#include "platform/ui/ui_scroll_view.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/ui/ui_panel.h"

namespace engine {

namespace {

// Keeps `content` within `area` along one axis; when the content is larger, it must
// instead cover the area.
float ConstrainAxis(float contentMin, float contentMax, float areaMin, float areaMax) {
  const float content = contentMax - contentMin, area = areaMax - areaMin;
  // Content 80..380 over area 50..150 exceeds it by 200, so the limits become -150..350 and the
  // result is -30, which brings the content's left edge to 50.
  if (content > area) {
    const float diff = content - area;
    areaMin -= diff;
    areaMax += diff;
  }
  float offset = 0;
  if (contentMin < areaMin) offset += areaMin - contentMin;
  if (contentMax > areaMax) offset -= contentMax - areaMax;
  return offset;
}

}  // namespace

UIPanel* UIScrollView::panel() const { return GetComponent<UIPanel>(); }

// The panel itself is left out, as its rectangle is the window and not content. With no widget
// counted, lo stays above hi and the result is an empty rectangle.
Rect UIScrollView::bounds() const {
  Vec2 lo(1e30f), hi(-1e30f);
  const UIPanel* own = panel();
  for (UIWidget* w : gameObject()->GetComponentsInChildren<UIWidget>()) {
    if (w == own || !w->isActiveAndEnabled() || !w->visible) continue;
    Vec3 c[4];
    w->GetWorldCorners(c);
    for (const Vec3& p : c) {
      Vec2 local = Vec2(transform().InverseTransformPoint(p));
      lo = glm::min(lo, local), hi = glm::max(hi, local);
    }
  }
  if (lo.x > hi.x) return {0, 0, 0, 0};
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Vec2 UIScrollView::ConstrainOffset(bool horizontal, bool vertical) const {
  const UIPanel* p = panel();
  if (!p) return {0, 0};
  const Rect b = bounds(), view = p->localClipRect();
  if (b.width <= 0 && b.height <= 0) return {0, 0};
  Vec2 offset(ConstrainAxis(b.x, b.xMax(), view.x, view.xMax()), ConstrainAxis(b.y, b.yMax(), view.y, view.yMax()));
  if (!horizontal) offset.x = 0;
  if (!vertical) offset.y = 0;
  return offset;
}

bool UIScrollView::RestrictWithinBounds(bool instant, bool horizontal, bool vertical) {
  const Vec2 offset = ConstrainOffset(horizontal, vertical);
  // This is a squared length, so an overshoot of up to about 0.32 units counts as in bounds.
  if (glm::dot(offset, offset) <= 0.1f) return false;
  if (instant || dragEffect == UIDragEffect::None) {
    MoveRelative(offset);
    if (std::abs(offset.x) > 0.01f) momentum_.x = 0;
    if (std::abs(offset.y) > 0.01f) momentum_.y = 0;
  } else {
    SpringTo(Vec2(transform().localPosition()) + offset, 13.0f);
  }
  return true;
}

void UIScrollView::MoveRelative(Vec2 delta) {
  if (delta == Vec2(0)) return;
  Vec3 p = transform().localPosition();
  transform().SetLocalPosition(p + Vec3(delta, 0));
  if (UIPanel* pn = panel()) pn->clipOffset -= delta;
}

void UIScrollView::ResetPosition() {
  const UIPanel* p = panel();
  if (!p) return;
  momentum_ = Vec2(0);
  springing_ = false;
  const Rect b = bounds(), view = p->localClipRect();
  Vec2 d(0);
  // Moving by d shifts the view by -d in local units: with the view's left at 0 and the content's
  // at 40, d is -40 and the view then starts at 40.
  if (canMoveHorizontally()) d.x = view.x - b.x;
  if (canMoveVertically()) d.y = view.yMax() - b.yMax();
  MoveRelative(d);
}

void UIScrollView::SpringTo(Vec2 localPosition, float strength) {
  springing_ = true;
  springTarget_ = localPosition;
  springStrengthNow_ = strength;
  momentum_ = Vec2(0);
}

Vec2 UIScrollView::ToParentUnits(Vec2 d) const {
  Transform* parent = transform().parent();
  if (!parent) return d;
  // Subtracting two converted points cancels the parent's position and leaves its scale and
  // rotation: at 2 pixels per unit, a 10 pixel drag becomes 5 units.
  Vec3 a = parent->InverseTransformPoint(Vec3(0)), b = parent->InverseTransformPoint(Vec3(d, 0));
  return Vec2(b - a);
}

Vec2 UIScrollView::Allowed(Vec2 v) const {
  if (!canMoveHorizontally()) v.x = 0;
  if (!canMoveVertically()) v.y = 0;
  return v;
}

void UIScrollView::Press(bool isPressed) {
  if (!isActiveAndEnabled()) return;
  if (isPressed) {
    pressed_ = true;
    dragStarted_ = false;
    momentum_ = Vec2(0);
    springing_ = false;
    return;
  }
  pressed_ = false;
  if (dragStarted_) {
    dragStarted_ = false;
    onDragFinished.Raise();  // a centring component may start its own spring here
  }
  // A spring started by that listener is left to run; restricting here could replace its target.
  if (restrictWithinPanel && !springing_) RestrictWithinBounds(dragEffect == UIDragEffect::None, canMoveHorizontally(), canMoveVertically());
}

void UIScrollView::Drag(Vec2 screenDelta) {
  if (!isActiveAndEnabled() || !pressed_) return;
  if (disableDragIfFits) {
    const UIPanel* p = panel();
    const Rect b = bounds();
    if (p && b.width <= p->width && b.height <= p->height) return;
  }
  if (!dragStarted_) {
    dragStarted_ = true;
    onDragStarted.Raise();
  }
  Vec2 d = Allowed(ToParentUnits(screenDelta));
  if (restrictWithinPanel && dragEffect == UIDragEffect::MomentumAndSpring) {
    // Past the edge the content follows the finger at half speed: it feels stretched.
    const Vec2 before = ConstrainOffset(canMoveHorizontally(), canMoveVertically());
    // Opposite signs mean the drag leads further out; a drag back towards the edge keeps full
    // speed.
    if (before.x * d.x < 0) d.x *= 0.5f;
    if (before.y * d.y < 0) d.y *= 0.5f;
  }
  MoveRelative(d);
  // Works out as momentum_ plus 0.67 of the new term, so successive drag steps add up.
  momentum_ = glm::mix(momentum_, momentum_ + d * (0.01f * momentumAmount), 0.67f);
  if (restrictWithinPanel && dragEffect != UIDragEffect::MomentumAndSpring)
    RestrictWithinBounds(true, canMoveHorizontally(), canMoveVertically());
}

void UIScrollView::StepSpring(float dt) {
  Vec2 pos(transform().localPosition());
  // Exponential, so two half steps cover the same distance as one whole step. Strength 13 over
  // 0.016 s covers about 19% of what remains.
  const float t = 1.0f - std::exp(-springStrengthNow_ * dt);
  Vec2 next = glm::mix(pos, springTarget_, t);
  // The curve only approaches its target, so within 0.1 units it snaps there; the equality test
  // below relies on this to end the spring.
  if (glm::dot(springTarget_ - next, springTarget_ - next) < 0.01f) next = springTarget_;
  MoveRelative(next - pos);
  if (next == springTarget_) {
    // Cleared before the event, so a listener can start another spring.
    springing_ = false;
    onSpringFinished.Raise();
  }
}

void UIScrollView::StepMomentum(float dt) {
  if (dragEffect == UIDragEffect::None || glm::dot(momentum_, momentum_) < 1e-6f) return;
  // Per-millisecond decay keeps the glide the same at any frame rate.
  const float keep = 1.0f - dampenStrength * 0.001f;
  Vec2 offset(0);
  // A 16.7 ms frame runs 17 steps.
  for (int ms = int(std::round(dt * 1000)); ms > 0; --ms) {
    offset += momentum_ * 0.06f;
    momentum_ *= keep;
  }
  MoveRelative(Allowed(offset));
  if (!restrictWithinPanel) return;
  if (dragEffect == UIDragEffect::MomentumAndSpring) {
    if (glm::dot(ConstrainOffset(), ConstrainOffset()) > 0.1f) {
      momentum_ = Vec2(0);
      RestrictWithinBounds(false, canMoveHorizontally(), canMoveVertically());
    }
  } else {
    // Without the spring effect the content stops at the edge, and the corrected axis loses its
    // momentum.
    RestrictWithinBounds(true, canMoveHorizontally(), canMoveVertically());
  }
}

void UIScrollView::LateUpdate() {
  const float dt = engine().time().unscaledDeltaTime();
  // Gliding or springing back: the next frames move it on.
  if (springing_ || (!pressed_ && glm::dot(momentum_, momentum_) >= 1e-6f)) engine().activity().Busy();
  if (springing_) return StepSpring(dt);
  if (!pressed_) StepMomentum(dt);
}

void UIScrollView::OnDisable() {
  // Drops a drag in progress without raising onDragFinished.
  pressed_ = dragStarted_ = springing_ = false;
  momentum_ = Vec2(0);
}

}  // namespace engine
