#pragma once
#include "platform/core/component.h"
#include "platform/ui/ui_callback.h"
#include "platform/ui/ui_event_handler.h"
#include "platform/ui/ui_widget.h"

namespace engine {

// An on/off switch. A click flips it; SetValue from code does the same. `onChange` runs
// after every change of the value, whoever made it (a click, code, or another toggle of
// its group switching on), and never when the value stays the same. Toggles that share
// a non-zero `group` are exclusive: switching one on switches the others off; a click
// on the one that is on does nothing unless `optionCanBeNone`. The `activeSprite`
// (a checkmark) is shown while the toggle is on.
class UIToggle : public Component, public UIEventHandler {
 public:
  int group = 0;
  bool optionCanBeNone = false;
  Ref<UIWidget> activeSprite;
  UICallbackList onChange;

  bool value() const { return value_; }
  void SetValue(bool v) { Set(v, true); }
  void Set(bool v, bool notify);
  // The starting value as scene files give it: no callbacks.
  void SetInitialValue(bool v);

  // The toggle of `group` that is on, or null.
  static UIToggle* GetActiveToggle(Engine& engine, int group);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnClick() override;

 private:
  void ShowValue();
  bool value_ = false;
};

}  // namespace engine
