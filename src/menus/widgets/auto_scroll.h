#pragma once
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/ui/ui_scroll_view.h"

namespace tarmac {

// A ping-pong scroller for any scroll view: moves the content a fixed distance every
// frame and turns back when the view had to pull it back within its bounds. The
// distance is per frame, whatever the frame rate and time scale.
class AutoScroll : public engine::Component {
 public:
  engine::Ref<engine::UIScrollView> mScrollView;
  float scrollSpeed = 0.5f;  // view units per frame; its sign is the direction
  engine::Vec3 scrollDirection{0, 0, 0};
  // Real seconds the list scrolls each time it is shown before it comes to rest (a screen
  // left alone stops moving, and stops drawing); 0: for as long as it is shown.
  float restAfterSeconds = 0;

  void InvertScrollDirection() { scrollSpeed = -scrollSpeed; }

  void Start() override;
  void OnEnable() override;
  void LateUpdate() override;

 private:
  double shownSince_ = 0;
};

}  // namespace tarmac
