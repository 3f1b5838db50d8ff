/*
 * Finds the active child nearest the middle of a scroll view's window and springs the view so that
 * this child ends up there. Enabling subscribes to the view's drag-finished event and disabling
 * unsubscribes, both with this component as the owner. Recenter compares distances in world space
 * and hands the winner to CenterOn, which works out the target in the space of the view's parent.
 */
#include "platform/ui/ui_center_on_child.h"

#include <limits>

#include "platform/core/game_object.h"
#include "platform/ui/ui_panel.h"

namespace engine {

UIScrollView* UICenterOnChild::scrollView() {
  if (!scrollView_) scrollView_ = gameObject()->GetComponentInParent<UIScrollView>();
  return scrollView_.Get();
}

void UICenterOnChild::Start() { Recenter(); }

void UICenterOnChild::OnEnable() {
  if (UIScrollView* sv = scrollView()) {
    sv->onDragFinished.RemoveOwner(this);
    sv->onDragFinished.Add([this] { Recenter(); }, this);
  }
  // On the first enable Start does the centring; only a later one needs it here.
  if (started()) Recenter();
}

void UICenterOnChild::OnDisable() {
  if (UIScrollView* sv = scrollView_.Get()) sv->onDragFinished.RemoveOwner(this);
}

Vec3 UICenterOnChild::ViewCentreWorld() {
  UIScrollView* sv = scrollView();
  UIPanel* p = sv ? sv->panel() : nullptr;
  if (!p) return transform().position();
  Rect r = p->localClipRect();
  return p->transform().TransformPoint(Vec3(r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0));
}

void UICenterOnChild::Recenter() {
  UIScrollView* sv = scrollView();
  if (!sv) return;
  const Vec3 centre = ViewCentreWorld();
  Transform* best = nullptr;
  float bestDist = std::numeric_limits<float>::max();
  for (Transform* c : transform().children()) {
    if (!c->gameObject()->activeInHierarchy()) continue;
    Vec3 d = c->position() - centre;
    // An axis the view can't scroll along doesn't count: in a horizontal list, a child 10 across
    // and 500 up is 10 away.
    if (!sv->canMoveHorizontally()) d.x = 0;
    if (!sv->canMoveVertically()) d.y = 0;
    float dist = glm::dot(d, d);
    if (dist < bestDist) bestDist = dist, best = c;
  }
  if (best) CenterOn(best);
}

void UICenterOnChild::CenterOn(Transform* child) {
  UIScrollView* sv = scrollView();
  if (!sv || !child) return;
  Transform& svt = sv->transform();
  // The child's offset from the window's centre, in the scroll view's parent units.
  Transform* parent = svt.parent();
  auto toParent = [parent](Vec3 w) { return parent ? parent->InverseTransformPoint(w) : w; };
  Vec3 offset = toParent(child->position()) - toParent(ViewCentreWorld());
  if (!sv->canMoveHorizontally()) offset.x = 0;
  if (!sv->canMoveVertically()) offset.y = 0;
  // Moving the view by minus the offset centres the child: a view at x = -100 with its child 40 to
  // the right springs to -140.
  sv->SpringTo(Vec2(svt.localPosition()) - Vec2(offset), springStrength);
  centered_ = child->gameObject();
  onCenter.Raise(child->gameObject());
}

}  // namespace engine
