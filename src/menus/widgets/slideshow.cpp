/*
 * Runs one of two animations over a grid inside a scroll view. OnEnable and OnDisable start and
 * stop the one that animationMode names, and Refresh does both to take in a changed grid. The
 * carousel is a routine that steps shownElementIndex through gridElements and centres each in
 * turn; a press stops it, a release starts it anew, and OnCentered moves the index to the element
 * the player left in the middle. The auto-scroll has no routine: LateUpdate shifts the content a
 * little each frame unless an element is held.
 */
#include "menus/widgets/slideshow.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/ui_collider.h"
#include "platform/ui/ui_drag_scroll_view.h"
#include "platform/ui/ui_event_trigger.h"
#include "platform/ui/ui_widget.h"

namespace tarmac {

using engine::GameObject;

void Slideshow::OnEnable() { EnableSteps(); }

void Slideshow::OnDisable() { DisableSteps(); }

void Slideshow::EnableSteps() {
  if (animationMode == AnimationMode::AutoScroll)
    EnableAutoScroll();
  else
    EnableCarousel();
}

void Slideshow::DisableSteps() {
  StopCarousel();
  if (animationMode == AnimationMode::Carousel) DisableCarousel();
}

void Slideshow::Refresh() {
  DisableSteps();
  EnableSteps();
}

void Slideshow::SetAnimationMode(AnimationMode mode) {
  if (mode == animationMode) return;
  animationMode = mode;
  OnAnimationModeChange(mode);
}

void Slideshow::OnAnimationModeChange(AnimationMode newMode) {
  // An inactive component only stores the mode; OnEnable starts the matching animation later.
  if (!isActiveAndEnabled()) return;
  if (newMode == AnimationMode::AutoScroll) {
    DisableCarousel();
    EnableAutoScroll();
  } else {
    EnableCarousel();
  }
}

engine::UICenterOnChild* Slideshow::FindCenterer() const {
  return gameObject()->GetComponentInChildren<engine::UICenterOnChild>(true);
}

engine::UIGrid* Slideshow::FindGrid() {
  if (!grid) grid = gameObject()->GetComponentInChildren<engine::UIGrid>(true);
  return grid.Get();
}

// Looks the grid up afresh, where FindGrid keeps the one it has, and lists its children after the
// layout. The list is a snapshot: a child added later joins it at the next Refresh, enable or mode
// change.
void Slideshow::TakeGridElements() {
  grid = gameObject()->GetComponentInChildren<engine::UIGrid>(true);
  gridElements.clear();
  if (!grid) return;
  grid->Reposition();
  for (engine::Transform* t : grid->GetChildList()) gridElements.emplace_back(t->gameObject());
}

void Slideshow::EnableCarousel() {
  engine::UICenterOnChild* c = FindCenterer();
  if (c) c->SetEnabled(true);
  TakeGridElements();
  for (auto& e : gridElements)
    if (auto* collider = e ? e->GetComponent<engine::UICollider>() : nullptr) collider->SetEnabled(true);
  if (c && centerer.Get() != c) {
    if (centerer) centerer->onCenter.RemoveOwner(this);
    centerer = c;
  }
  if (centerer) {
    // Removing first leaves a single handler however often the carousel is enabled.
    centerer->onCenter.RemoveOwner(this);
    centerer->onCenter.Add([this](GameObject* element) { OnCentered(element); }, this);
  }
  PlayCarousel();
}

void Slideshow::DisableCarousel() {
  StopCarousel();
  engine::UICenterOnChild* c = centerer ? centerer.Get() : FindCenterer();
  if (c) c->onCenter.RemoveOwner(this);
}

void Slideshow::PlayCarousel() {
  if (isCarouselPlaying) return;
  StartRoutine(Slide(), SLIDE_ROUTINE);
  isCarouselPlaying = true;
}

void Slideshow::StopCarousel() {
  StopRoutine(SLIDE_ROUTINE);
  isCarouselPlaying = false;
}

engine::Routine Slideshow::Slide() {
  // The rest time counts from each start of the routine, and two waits come before the first
  // slide: with slideTime 1 and restAfterSeconds 5, slides come at about 2, 3 and 4 seconds, and
  // at 5 the routine ends.
  const double started = engine().time().time();
  co_await engine::WaitForSeconds{slideTime};
  while (isActiveAndEnabled() && animationMode == AnimationMode::Carousel) {
    co_await engine::WaitForSeconds{slideTime};
    if (restAfterSeconds > 0 && engine().time().time() - started >= restAfterSeconds) {
      // The routine ends by itself here, so it must clear the flag; left set, it would make
      // PlayCarousel return early and a touch could not start the slides again.
      isCarouselPlaying = false;
      co_return;
    }
    if (gridElements.empty()) {
      // Nothing to centre: the slide is skipped until the grid has elements again.
      if (!warnedEmpty_) engine::Log::Warning("Slideshow: the carousel's grid has no elements", gameObject());
      warnedEmpty_ = true;
      continue;
    }
    warnedEmpty_ = false;
    // Wraps after the last element (index 2 of 3 goes to 0) and brings an index left over from a
    // longer list back into range (4 with 3 elements gives 5 % 3 = 2).
    shownElementIndex = (shownElementIndex + 1) % static_cast<int>(gridElements.size());
    GameObject* next = gridElements[static_cast<std::size_t>(shownElementIndex)].Get();
    if (centerer && next) centerer->CenterOn(&next->transform());
  }
}

void Slideshow::OnElementPress() {
  isPressingElement = true;
  if (animationMode == AnimationMode::Carousel) StopCarousel();
}

// In carousel mode isPressingElement stays set after the release, because OnCentered needs it to
// tell the player's own scroll from a centring that no press preceded.
void Slideshow::OnElementRelease() {
  if (animationMode == AnimationMode::AutoScroll)
    isPressingElement = false;
  else
    PlayCarousel();
}

void Slideshow::OnCentered(GameObject* element) {
  if (!isPressingElement) return;
  isPressingElement = false;
  for (std::size_t i = 0; i < gridElements.size(); ++i)
    if (gridElements[i].Get() == element) shownElementIndex = static_cast<int>(i);
}

void Slideshow::EnableAutoScroll() {
  // Left on, the centring component would pull the content onto an element against the steady
  // scroll.
  if (engine::UICenterOnChild* c = FindCenterer()) c->SetEnabled(false);
  scrollView = GetComponent<engine::UIScrollView>();
  TakeGridElements();
  if (!scrollView) {
    engine::Log::Warning("Slideshow: no scroll view on its object, nothing to auto-scroll", gameObject());
    return;
  }
  if (scrollView->dragEffect == engine::UIDragEffect::MomentumAndSpring)
    scrollView->dragEffect = engine::UIDragEffect::Momentum;
  // A view that can move both ways is scrolled sideways.
  direction = scrollView->canMoveHorizontally() ? engine::Vec3(1, 0, 0) : engine::Vec3(0, -1, 0);
}

void Slideshow::LateUpdate() {
  if (animationMode != AnimationMode::AutoScroll || isPressingElement || !scrollView) return;
  // While the view springs back from an end the content is left to it: moving it then
  // would hold it against the spring, and every frame of the pull-back would turn again.
  if (scrollView->isSpringing()) return;
  if (scrollView->RestrictWithinBounds(false, scrollView->canMoveHorizontally(), scrollView->canMoveVertically())) {
    InvertScrollDirection();
    return;
  }
  // Unscaled time keeps the list moving while game time is paused: a scrollSpeed of 30 over a 0.02
  // s frame gives 0.6 units, or -0.6 after a turn.
  const float step = scrollSpeed * static_cast<float>(signDirection) * engine().time().unscaledDeltaTime();
  scrollView->MoveRelative(engine::Vec2(direction.x, direction.y) * step);
}

std::vector<GameObject*> Slideshow::GetElements() {
  std::vector<GameObject*> out;
  if (engine::UIGrid* g = FindGrid())
    for (engine::Transform* t : g->GetChildList()) out.push_back(t->gameObject());
  return out;
}

void Slideshow::RemoveElement(const std::string& name) {
  engine::UIGrid* g = FindGrid();
  if (!g) return;
  for (engine::Transform* child : g->transform().children()) {
    if (child->gameObject()->name() != name) continue;
    // Destroyed at once, so the child is gone when EnableSteps lists the grid again.
    engine().DestroyImmediate(child->gameObject());
    DisableSteps();
    EnableSteps();
    return;
  }
}

GameObject* Slideshow::CreateEmptyElement() {
  engine::UIGrid* g = FindGrid();
  if (!g) {
    engine::Log::Warning("Slideshow: no grid to add an element to", gameObject());
    return nullptr;
  }
  GameObject* element = engine().CreateGameObject("Element");
  element->transform().SetParent(&g->transform(), false);
  // The new element is already counted among the children, so the first one in an empty grid is
  // "Element 1".
  element->SetName("Element " + std::to_string(g->transform().children().size()));
  element->AddComponent<engine::UIDragScrollView>();
  element->AddComponent<engine::UIWidget>();
  element->AddComponent<engine::UICollider>();
  auto* trigger = element->AddComponent<engine::UIEventTrigger>();
  trigger->onPress.Add([this] { OnElementPress(); });
  trigger->onRelease.Add([this] { OnElementRelease(); });
  g->Reposition();
  return element;
}

}  // namespace tarmac
