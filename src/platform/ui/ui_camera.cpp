#include "platform/ui/ui_camera.h"

#include <algorithm>
#include <array>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/ui/ui_event_handler.h"
#include "platform/ui/ui_system.h"

namespace engine {

UICamera& UICamera::Main(Engine& engine) { return UISystem::Of(engine).camera(); }

const UITouch* UICamera::FindTouch(int fingerId) const {
  int i = IndexOf(fingerId);
  return i < 0 ? nullptr : &touches_[i];
}

int UICamera::IndexOf(int fingerId) const {
  for (size_t i = 0; i < touches_.size(); ++i)
    if (touches_[i].fingerId == fingerId) return static_cast<int>(i);
  return -1;
}

GameObject* UICamera::Hit(Vec2 pos) const { return ui_.HitTest(pos); }

void UICamera::Notify(GameObject* go, const std::function<void(UIEventHandler&)>& fn) {
  if (!go || !go->activeInHierarchy()) return;
  // Copy: a handler may add or remove components; each is re-checked before its call.
  // Objects carry a handful of components, so the copy stays on the stack (a handler may
  // notify again from inside, so no buffer is shared) and a drag allocates nothing.
  constexpr size_t ON_STACK = 8;
  const auto& list = go->components();
  const size_t n = list.size();
  std::array<Ref<Component>, ON_STACK> local;
  std::vector<Ref<Component>> many;
  Ref<Component>* comps = local.data();
  if (n > ON_STACK) {
    many.resize(n);
    comps = many.data();
  }
  for (size_t i = 0; i < n; ++i) comps[i] = list[i].get();
  for (size_t i = 0; i < n; ++i) {
    Component* c = comps[i].Get();
    if (!c || !c->isActiveAndEnabled()) continue;
    if (auto* h = dynamic_cast<UIEventHandler*>(c)) fn(*h);
  }
}

void UICamera::SendPress(GameObject* go, bool isPressed) {
  Notify(go, [isPressed](UIEventHandler& h) { h.OnPress(isPressed); });
}

void UICamera::SendClick(GameObject* go) {
  Notify(go, [](UIEventHandler& h) { h.OnClick(); });
}

void UICamera::ProcessInput(const Input& input) {
  const Vec2 scale = ui_.InputToScreenScale();
  for (const Touch& t : input.touches()) ProcessTouch(t.fingerId, t.position * scale, t.phase);
  // A finger Input no longer reports was taken away without an Ended phase.
  for (int i = int(touches_.size()) - 1; i >= 0; --i)
    if (!input.FindTouch(touches_[i].fingerId)) Release(i, true);
  if (!input.FindTouch(Input::MOUSE_FINGER_ID)) {
    Vec2 m = input.mousePosition() * scale;
    if (m != lastMouse_) mouseSeen_ = true;
    if (mouseSeen_) ProcessHover(m);
  }
}

void UICamera::ProcessTouch(int fingerId, Vec2 pos, TouchPhase phase) {
  int i = IndexOf(fingerId);
  switch (phase) {
    case TouchPhase::Began:
      if (i >= 0) Release(i, true);
      Press(fingerId, pos);
      break;
    case TouchPhase::Moved:
      if (i < 0) {
        Press(fingerId, pos);  // a finger that was down before we looked
      } else if (pos != touches_[i].position) {
        Move(i, pos);
      }
      break;
    case TouchPhase::Stationary:
      if (i < 0) Press(fingerId, pos);
      break;
    case TouchPhase::Ended:
      if (i < 0) break;
      if (pos != touches_[i].position) Move(i, pos);
      Release(IndexOf(fingerId), false);
      break;
    case TouchPhase::Canceled:
      if (i >= 0) Release(i, true);
      break;
  }
}

void UICamera::Press(int fingerId, Vec2 pos) {
  UITouch t;
  t.fingerId = fingerId;
  t.position = t.pressPosition = pos;
  GameObject* hit = Hit(pos);
  t.pressed = t.current = t.last = hit;
  touches_.push_back(t);
  lastTouchPosition_ = pos;
  lastTouchId_ = fingerId;
  current_ = static_cast<int>(touches_.size()) - 1;
  SendPress(hit, true);
  current_ = -1;
}

void UICamera::Move(int index, Vec2 pos) {
  current_ = index;
  lastTouchPosition_ = pos;
  lastTouchId_ = touches_[index].fingerId;
  {
    UITouch& t = touches_[index];
    t.delta = pos - t.position;
    t.totalDelta += t.delta;
    t.position = pos;
    t.current = Hit(pos);
    if (glm::length(t.totalDelta) > clickThreshold) t.clickable = false;
  }
  Vec2 dragDelta = touches_[index].delta;
  if (!touches_[index].dragStarted && glm::length(touches_[index].totalDelta) > dragThreshold) {
    UITouch& t = touches_[index];
    t.dragStarted = true;
    t.dragged = t.pressed;
    // Nothing the finger did below the threshold is lost.
    dragDelta = t.totalDelta;
    Notify(t.dragged.Get(), [](UIEventHandler& h) { h.OnDragStart(); });
  }
  // Handlers get the touch by index: a notification may not add touches, but re-read
  // after each one since refs may have been changed (a slide button takes `pressed`).
  if (touches_[index].dragStarted) {
    if (touches_[index].current != touches_[index].last) {
      GameObject* last = touches_[index].last.Get();
      GameObject* dragged = touches_[index].dragged.Get();
      Notify(last, [dragged](UIEventHandler& h) { h.OnDragOut(dragged); });
      GameObject* now = touches_[index].current.Get();
      touches_[index].last = touches_[index].current;
      Notify(now, [dragged](UIEventHandler& h) { h.OnDragOver(dragged); });
    }
    Notify(touches_[index].dragged.Get(), [dragDelta](UIEventHandler& h) { h.OnDrag(dragDelta); });
  }
  current_ = -1;
}

void UICamera::Release(int index, bool cancelled) {
  if (index < 0) return;
  current_ = index;
  lastTouchPosition_ = touches_[index].position;
  lastTouchId_ = touches_[index].fingerId;
  UITouch t = touches_[index];
  if (t.dragStarted) {
    GameObject* dragged = t.dragged.Get();
    if (t.last && t.last != t.pressed) Notify(t.last.Get(), [dragged](UIEventHandler& h) { h.OnDragOut(dragged); });
    Notify(dragged, [](UIEventHandler& h) { h.OnDragEnd(); });
  }
  // Re-read: drag handlers may have handed the press to another object.
  t = touches_[index];
  SendPress(t.pressed.Get(), false);
  if (!cancelled && t.clickable && t.pressed && t.current == t.pressed) SendClick(t.pressed.Get());
  current_ = -1;
  int i = IndexOf(t.fingerId);
  if (i >= 0) touches_.erase(touches_.begin() + i);
}

void UICamera::CancelAllTouches() {
  while (!touches_.empty()) Release(int(touches_.size()) - 1, true);
}

void UICamera::ProcessHover(Vec2 mouse) {
  lastMouse_ = mouse;
  GameObject* now = Hit(mouse);
  if (now == hovered_.Get()) return;
  GameObject* before = hovered_.Get();
  hovered_ = now;
  Notify(before, [](UIEventHandler& h) { h.OnHover(false); });
  Notify(now, [](UIEventHandler& h) { h.OnHover(true); });
}

}  // namespace engine
