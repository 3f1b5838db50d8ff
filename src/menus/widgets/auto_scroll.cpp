#include "menus/widgets/auto_scroll.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace tarmac {

void AutoScroll::Start() {
  mScrollView = GetComponent<engine::UIScrollView>();
  if (!mScrollView) {
    engine::Log::Warning("AutoScroll: no scroll view on its object", gameObject());
    return;
  }
  if (mScrollView->dragEffect == engine::UIDragEffect::MomentumAndSpring)
    mScrollView->dragEffect = engine::UIDragEffect::Momentum;
  scrollDirection = mScrollView->canMoveHorizontally() ? engine::Vec3(1, 0, 0) : engine::Vec3(0, -1, 0);
}

void AutoScroll::OnEnable() { shownSince_ = engine().time().unscaledTime(); }

void AutoScroll::LateUpdate() {
  if (!mScrollView) return;
  // A finger on the list shows the player is there: it scrolls on for a while after.
  if (mScrollView->isDragging()) shownSince_ = engine().time().unscaledTime();
  if (restAfterSeconds > 0 && engine().time().unscaledTime() - shownSince_ >= restAfterSeconds) return;
  // The pull-back from an end is left to the view's spring (see Slideshow::LateUpdate).
  if (mScrollView->isSpringing()) return;
  if (mScrollView->RestrictWithinBounds(false, mScrollView->canMoveHorizontally(),
                                        mScrollView->canMoveVertically())) {
    InvertScrollDirection();
    return;
  }
  mScrollView->MoveRelative(engine::Vec2(scrollDirection.x, scrollDirection.y) * scrollSpeed);
}

}  // namespace tarmac
