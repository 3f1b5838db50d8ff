#pragma once
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/ui_callback.h"
#include "platform/ui/ui_event_handler.h"
#include "platform/ui/ui_widget.h"

namespace engine {

enum class UIButtonState { Normal, Hover, Pressed, Disabled };

// A pressable control. It shows its state by tinting a widget (`tweenTarget`, by default
// the widget on its own object): the normal colour is the widget's colour when the
// button woke up, and hover, pressed and disabled multiply it by their tint. State
// changes fade over `duration` seconds of real time (the UI works while the game is
// paused), or at once with SetState(state, true).
//
// `onClick` runs on a click (see UIEventHandler). Other components on the same object
// get the press, click and drag notifications too: the button is one receiver among
// them. Derived buttons may replace OnDragOver / OnDragOut (slide-on pedals).
class UIButton : public Component, public UIEventHandler {
 public:
  Ref<UIWidget> tweenTarget;
  Color hover{1.15f, 1.15f, 1.15f, 1.0f};  // tints above 1 brighten
  Color pressed{0.68f, 0.68f, 0.68f, 1.0f};
  Color disabledColor{0.5f, 0.5f, 0.5f, 0.75f};
  float duration = 0.2f;
  UICallbackList onClick;

  UIButtonState state() const { return state_; }
  void SetState(UIButtonState s, bool immediate);
  bool isEnabled() const { return interactable_; }
  // A disabled button shows the disabled tint and takes no touches (its collider is off).
  void SetInteractable(bool on);
  Color defaultColor() const { return defaultColor_; }
  void SetDefaultColor(const Color& c);
  UIWidget* target() const;

  void Awake() override;
  void Update() override;

  void OnHover(bool isOver) override;
  void OnPress(bool isPressed) override;
  void OnClick() override;
  void OnDragOver(GameObject* dragged) override;
  void OnDragOut(GameObject* dragged) override;

  // Scene files set the starting interactable flag through this field.
  bool startEnabled = true;

 protected:
  bool IsPressedByCurrentTouch() const;
  Color ColorFor(UIButtonState s) const;

 private:
  UIButtonState state_ = UIButtonState::Normal;
  bool interactable_ = true;
  Color defaultColor_{1, 1, 1, 1};
  Color from_{1}, to_{1};
  float fade_ = 1.0f;  // 1 when the fade is done
};

}  // namespace engine
