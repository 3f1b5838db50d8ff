#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"

namespace engine {

class Transform;

enum class UIGridArrangement { Horizontal, Vertical };
enum class UIGridSorting { None, Alphabetic };

// Lays its children out in cells: the first at the grid's origin, the next one cell to
// the right (Horizontal) or below (Vertical), starting a new row or column after
// `maxPerLine` (0: one line). Inactive children take no cell when `hideInactive`.
// Repositions when it starts, when asked, and at the end of a frame in which
// `repositionNow` was set.
class UIGrid : public Component {
 public:
  UIGridArrangement arrangement = UIGridArrangement::Horizontal;
  UIGridSorting sorting = UIGridSorting::None;
  float cellWidth = 200.0f;
  float cellHeight = 200.0f;
  int maxPerLine = 0;
  bool hideInactive = true;
  bool repositionNow = false;
  Event<> onReposition;

  // The children that get a cell, in cell order.
  std::vector<Transform*> GetChildList() const;
  void Reposition();

  void Start() override { Reposition(); }
  void LateUpdate() override;
};

}  // namespace engine
