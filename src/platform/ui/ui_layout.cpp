#include "platform/ui/ui_layout.h"

#include <algorithm>
#include <climits>

#include "platform/core/game_object.h"
#include "platform/ui/ui_collider.h"
#include "platform/ui/ui_draw_context.h"
#include "platform/ui/ui_panel.h"
#include "platform/ui/ui_root.h"
#include "platform/ui/ui_widget.h"

namespace engine {

namespace {

// One pass over the object's components finds both (most objects have one or two).
void Find(GameObject& go, UIWidget*& widget, UICollider*& collider) {
  widget = nullptr;
  collider = nullptr;
  for (auto& c : go.components()) {
    if (!c->isActiveAndEnabled()) continue;
    if (!widget) widget = dynamic_cast<UIWidget*>(c.get());
    if (!collider) collider = dynamic_cast<UICollider*>(c.get());
  }
}

std::optional<Rect> Clip(const std::optional<Rect>& outer, const Rect& inner) {
  return outer ? Rect::Intersect(*outer, inner) : inner;
}

}  // namespace

void UILayout::Run(const std::vector<UIRoot*>& roots, Vec2 screen) {
  // Every buffer here keeps its capacity from frame to frame: a steady frame allocates
  // nothing.
  items_.clear();
  hits_.clear();
  order_ = 1;  // 0 is the group of widgets outside any panel
  sortedRoots_.assign(roots.begin(), roots.end());
  // A handful of roots: an insertion sort keeps equal sort orders in registration order
  // without the buffer a stable sort would ask for.
  for (size_t i = 1; i < sortedRoots_.size(); ++i)
    for (size_t j = i; j > 0 && sortedRoots_[j]->sortOrder < sortedRoots_[j - 1]->sortOrder; --j)
      std::swap(sortedRoots_[j], sortedRoots_[j - 1]);
  for (UIRoot* root : sortedRoots_) {
    root->UpdateScale(screen);
    State st;
    st.root = root->sortOrder;
    st.parent = {&root->transform(), root->rectInUnits()};
    Visit(root->transform(), st, 0);
  }
  // Keys end in the visiting order, which no two entries share, so the plain sort gives
  // the same order a stable one would.
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) { return a.key < b.key; });
  std::sort(hits_.begin(), hits_.end(), [](const HitItem& a, const HitItem& b) { return a.key < b.key; });
}

void UILayout::ApplyAnchor(UIWidget& w, const ParentRect& p) {
  if (!p.owner) return;
  if (w.stretch == UIStretch::Horizontal || w.stretch == UIStretch::Both)
    w.width = std::max(0.0f, p.rect.width - 2 * w.stretchInset.x);
  if (w.stretch == UIStretch::Vertical || w.stretch == UIStretch::Both)
    w.height = std::max(0.0f, p.rect.height - 2 * w.stretchInset.y);
  if (!w.anchored) return;
  Transform& t = w.transform();
  Vec3 point(p.rect.x + w.anchor.x * p.rect.width, p.rect.y + w.anchor.y * p.rect.height, 0);
  Vec3 local;
  if (t.parent() == p.owner) {
    local = point;
  } else if (t.parent()) {
    // Plain objects sit between: go through world space.
    local = t.parent()->InverseTransformPoint(p.owner->TransformPoint(point));
  } else {
    return;
  }
  local += Vec3(w.anchorOffset, 0);
  local.z = t.localPosition().z;
  if (local != t.localPosition()) t.SetLocalPosition(local);
}

void UILayout::Visit(Transform& t, State st, size_t level) {
  GameObject& go = *t.gameObject();
  if (!go.activeInHierarchy()) return;
  UIWidget* w;
  UICollider* collider;
  Find(go, w, collider);
  if (w) {
    if (!w->visible) return;
    ApplyAnchor(*w, st.parent);
    w->OnLayout();
    // Depth is relative to the parent widget's, so a child never falls behind its
    // parent unless it asks to; a panel starts a new layer.
    int ownDepth = st.depth + w->depth;
    auto* panel = w->isPanel() ? static_cast<UIPanel*>(w) : nullptr;
    if (panel) {
      st.panel = panel->depth;
      st.group = order_;
      ownDepth = INT_MIN;  // a panel's background stays behind what it holds
      st.depth = 0;
    } else {
      st.depth = ownDepth;
    }
    w->finalAlpha_ = st.alpha * w->color.w;
    st.alpha = w->finalAlpha_;
    items_.push_back({w, st.clip, {st.root, st.panel, st.group, ownDepth, order_++}});
    if (panel && panel->clipping) st.clip = Clip(st.clip, panel->screenClipRect());
    st.parent = {&t, w->localRect()};
  }
  if (collider) hits_.push_back({collider, st.clip, {st.root, st.panel, st.group, st.depth, order_++}});
  // Copy, as a layout hook may reparent: into this level's buffer, kept between frames.
  if (t.children().empty()) return;
  if (childBuffers_.size() <= level) childBuffers_.resize(level + 1);
  childBuffers_[level].assign(t.children().begin(), t.children().end());
  // By index: deeper levels may grow childBuffers_ and move the vectors it holds.
  for (size_t i = 0; i < childBuffers_[level].size(); ++i) Visit(*childBuffers_[level][i], st, level + 1);
}

GameObject* UILayout::HitTest(Vec2 p) const {
  for (auto it = hits_.rbegin(); it != hits_.rend(); ++it) {
    if (it->clip && !(p.x >= it->clip->x && p.x <= it->clip->xMax() && p.y >= it->clip->y && p.y <= it->clip->yMax()))
      continue;
    UICollider* c = it->collider.Get();
    if (c && c->isActiveAndEnabled() && c->Contains(p)) return c->gameObject();
  }
  return nullptr;
}

void UILayout::Draw(UIDrawContext& ctx, float screenHeight) const {
  SpriteBatch& batch = ctx.batch();
  for (const Item& item : items_) {
    UIWidget* w = item.widget.Get();
    if (!w || w->finalAlpha() <= 0.0f) continue;
    if (item.clip) {
      // The batch clips in its own pixels: top-left origin.
      const Rect& c = *item.clip;
      batch.PushClipRect({c.x, screenHeight - c.yMax(), c.width, c.height});
    }
    w->Fill(ctx);
    if (item.clip) batch.PopClipRect();
  }
}

}  // namespace engine
