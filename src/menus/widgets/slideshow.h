#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/ui/ui_center_on_child.h"
#include "platform/ui/ui_grid.h"
#include "platform/ui/ui_scroll_view.h"

namespace tarmac {

// Animates a scroll view whose content is a grid. As a carousel it centres the next
// element every `slideTime` seconds (game time), wrapping after the last, and pauses
// while the player holds an element; as an auto-scroller it slides the content on real
// time and turns back at either end, halting while an element is held. Sits on the
// scroll view's object; the grid and the centring component are among its children.
// With `restAfterSeconds` the carousel comes to rest on the element it shows once it has
// played that long (a screen left alone stops moving, and stops drawing); a touch of an
// element starts it again.
class Slideshow : public engine::Component {
 public:
  enum class AnimationMode : std::int32_t { Carousel = 0, AutoScroll = 1 };
  static constexpr const char* SLIDE_ROUTINE = "Slide";

  AnimationMode animationMode = AnimationMode::Carousel;
  bool isPressingElement = false;
  float slideTime = 1.0f;
  float restAfterSeconds = 0;  // game time; 0: slides for as long as it is shown
  std::vector<engine::Ref<engine::GameObject>> gridElements;
  engine::Ref<engine::UICenterOnChild> centerer;
  int shownElementIndex = 0;
  bool isCarouselPlaying = false;
  engine::Ref<engine::UIGrid> grid;
  engine::Ref<engine::UIScrollView> scrollView;
  float scrollSpeed = 0.5f;  // view units per second
  engine::Vec3 direction{0, 0, 0};
  int signDirection = 1;

  AnimationMode GetAnimationMode() const { return animationMode; }
  void SetAnimationMode(AnimationMode mode);
  void OnAnimationModeChange(AnimationMode newMode);

  void EnableCarousel();
  void DisableCarousel();
  void EnableAutoScroll();
  void DisableAutoScroll() {}
  void PlayCarousel();
  void StopCarousel();
  void Refresh();

  void OnElementPress();
  void OnElementRelease();
  void OnCentered(engine::GameObject* element);
  void InvertScrollDirection() { signDirection = -signDirection; }
  std::vector<engine::GameObject*> GetElements();
  void RemoveElement(const std::string& name);
  engine::GameObject* CreateEmptyElement();

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  engine::Routine Slide();
  engine::UICenterOnChild* FindCenterer() const;
  engine::UIGrid* FindGrid();
  void TakeGridElements();
  void EnableSteps();
  void DisableSteps();

  bool warnedEmpty_ = false;
};

}  // namespace tarmac
