/*
 * Gives UI tests a running engine with a UI root, builders for widgets and buttons, touch
 * injection in root units and a shared event log. A test builds widgets under the root, injects
 * touches and steps the engine, after which the probes have written what their objects received
 * into the log.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_components.h"
#include "platform/ui/ui_event_handler.h"
#include "platform/ui/ui_root.h"
#include "platform/ui/ui_sprite.h"
#include "platform/ui/ui_system.h"
#include "support/test_engine.h"

namespace engine::uitest {

// Writes every notification its object gets as "name:What" into a shared list.
class Probe : public Component, public UIEventHandler {
 public:
  // Not owned; while it is null, notifications are dropped.
  std::vector<std::string>* out = nullptr;
  void Put(const std::string& what) {
    if (out) out->push_back(gameObject()->name() + ":" + what);
  }
  void OnPress(bool p) override { Put(p ? "Press" : "Release"); }
  void OnClick() override { Put("Click"); }
  void OnDragStart() override { Put("DragStart"); }
  void OnDrag(Vec2) override { Put("Drag"); }
  void OnDragEnd() override { Put("DragEnd"); }
  // The other object can be null, which is logged as a dash.
  void OnDragOver(GameObject* d) override { Put("DragOver(" + (d ? d->name() : std::string("-")) + ")"); }
  void OnDragOut(GameObject* d) override { Put("DragOut(" + (d ? d->name() : std::string("-")) + ")"); }
  void OnHover(bool o) override { Put(o ? "HoverIn" : "HoverOut"); }
};

// A headless engine with Input, the UI and one 1280x720 root: a child at local (x, y)
// sits at screen pixel (640 + x, 360 + y).
class UiTest : public ::testing::Test {
 protected:
  UiTest() {
    input = &Input::Of(t.engine());
    ui = &UISystem::Of(t.engine());
    RegisterUiComponents(t->registry());
    rootObject = t.Create("UI Root");
    root = rootObject->AddComponent<UIRoot>();
  }

  // Without a parent the widget goes under the root. W needs width and height fields, as sprites
  // and panels have.
  template <typename W = UIWidget>
  W* Widget(const std::string& name, Vec2 pos, Vec2 size, GameObject* parent = nullptr) {
    GameObject* go = t.Create(name);
    go->transform().SetParent(&(parent ? parent : rootObject)->transform(), false);
    go->transform().SetLocalPosition(Vec3(pos, 0));
    W* w = go->AddComponent<W>();
    w->width = size.x;
    w->height = size.y;
    return w;
  }
  // A sprite with a button and a probe.
  UIButton* Button(const std::string& name, Vec2 pos, Vec2 size = {100, 100}, GameObject* parent = nullptr) {
    auto* s = Widget<UISprite>(name, pos, size, parent);
    s->spriteName = "button";
    auto* b = s->gameObject()->AddComponent<UIButton>();
    // No fade, so a state's colour applies without waiting; tests of the fade set their own
    // duration.
    b->duration = 0;
    s->gameObject()->AddComponent<Probe>()->out = &events;
    return b;
  }
  // Holds for the 1280x720 screen at scale 1: (0, 80) becomes (640, 440).
  static Vec2 Screen(Vec2 local) { return local + Vec2(640, 360); }
  void Touch(int finger, Vec2 local, TouchPhase phase) {
    Vec2 p = Screen(local);
    input->InjectTouch(finger, p.x, p.y, phase);
  }
  // Empties the log as well, so the next call returns only what came after this one.
  std::vector<std::string> TakeEvents() {
    auto e = events;
    events.clear();
    return e;
  }

  // The pointers below refer to objects living in this engine and do not own them.
  testing::TestEngine t;
  Input* input = nullptr;
  UISystem* ui = nullptr;
  GameObject* rootObject = nullptr;
  UIRoot* root = nullptr;
  std::vector<std::string> events;
};

}  // namespace engine::uitest
