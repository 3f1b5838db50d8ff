#pragma once
#include <optional>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/render/sprite_batch.h"
#include "platform/ui/ui_collider.h"
#include "platform/ui/ui_widget.h"

namespace engine {

class GameObject;
class Transform;
class UICollider;
class UIDrawContext;
class UIRoot;
class UIWidget;

// One frame's arrangement of the UI: walks every root's active objects parents first,
// applies anchors and stretching, works out alpha, clipping and drawing order, and
// keeps the result for drawing and for the UI camera's hit tests.
class UILayout {
 public:
  // Each panel is a group of its own, stacked by its depth and then by where it comes in
  // the hierarchy; within a group, widgets stack by depth, then hierarchy.
  struct SortKey {
    int root = 0, panel = 0, group = 0, depth = 0, order = 0;
    auto operator<=>(const SortKey&) const = default;
  };
  // Weak: a handler may destroy objects at once between the layout and its use.
  struct Item {
    Ref<UIWidget> widget;
    std::optional<Rect> clip;  // screen pixels from the bottom-left
    SortKey key;
  };
  struct HitItem {
    Ref<UICollider> collider;
    std::optional<Rect> clip;
    SortKey key;
  };

  void Run(const std::vector<UIRoot*>& roots, Vec2 screen);
  // Items in drawing order (bottom first).
  const std::vector<Item>& items() const { return items_; }
  // The topmost touchable object under a screen point, or null.
  GameObject* HitTest(Vec2 screenPoint) const;
  // Queues every item's quads, switching clip rectangles as needed.
  void Draw(UIDrawContext& ctx, float screenHeight) const;

 private:
  struct ParentRect {
    Transform* owner = nullptr;
    Rect rect;
  };
  struct State {
    int root = 0;
    int panel = 0;
    int group = 0;
    int depth = 0;
    float alpha = 1.0f;
    std::optional<Rect> clip;
    ParentRect parent;
  };
  void Visit(Transform& t, State st, size_t level);
  static void ApplyAnchor(UIWidget& w, const ParentRect& p);

  std::vector<Item> items_;
  std::vector<HitItem> hits_;
  int order_ = 0;
  std::vector<UIRoot*> sortedRoots_;
  // One buffer per hierarchy level for the children being visited.
  std::vector<std::vector<Transform*>> childBuffers_;
};

}  // namespace engine
