/*
 * Turns the child list into cell positions: GetChildList filters and sorts, Reposition writes each
 * child's local x and y, keeps its z, and then raises onReposition. LateUpdate serves a pending
 * repositionNow, so several requests in one frame cost one pass.
 */
#include "platform/ui/ui_grid.h"

#include <algorithm>

#include "platform/core/game_object.h"

namespace engine {

std::vector<Transform*> UIGrid::GetChildList() const {
  std::vector<Transform*> out;
  for (Transform* c : transform().children())
    if (!hideInactive || c->gameObject()->activeSelf()) out.push_back(c);
  if (sorting == UIGridSorting::Alphabetic)
    std::stable_sort(out.begin(), out.end(),
                     [](Transform* a, Transform* b) { return a->gameObject()->name() < b->gameObject()->name(); });
  return out;
}

void UIGrid::Reposition() {
  // Cleared first, so a listener of onReposition can ask for another pass.
  repositionNow = false;
  const std::vector<Transform*> list = GetChildList();
  for (size_t i = 0; i < list.size(); ++i) {
    const int n = static_cast<int>(i);
    int along = n, across = 0;
    // With maxPerLine 3, index 4 gets along 1 and across 1.
    if (maxPerLine > 0) along = n % maxPerLine, across = n / maxPerLine;
    Vec3 p = list[i]->localPosition();
    if (arrangement == UIGridArrangement::Horizontal) {
      p.x = along * cellWidth;
      p.y = -across * cellHeight;
    } else {
      p.x = across * cellWidth;
      p.y = -along * cellHeight;
    }
    if (p != list[i]->localPosition()) list[i]->SetLocalPosition(p);
  }
  onReposition.Raise();
}

void UIGrid::LateUpdate() {
  if (repositionNow) Reposition();
}

}  // namespace engine
