#pragma once
#include "platform/core/component.h"
#include "platform/ui/ui_callback.h"
#include "platform/ui/ui_event_handler.h"
#include "platform/ui/ui_widget.h"

namespace engine {

enum class UISliderDirection { Horizontal, Vertical };

// A value from 0 to 1 set by pressing or dragging along the widget on the slider's
// object (the track). `foreground` shows the value (a filled sprite's fill amount),
// `thumb` (a child object) moves along the track. `onChange` runs after every change of
// the value, from a finger or from SetValue; `numberOfSteps` > 1 snaps to that many
// evenly spaced values.
class UISlider : public Component, public UIEventHandler {
 public:
  UISliderDirection direction = UISliderDirection::Horizontal;
  int numberOfSteps = 0;
  Ref<UIWidget> foreground;
  Ref<UIWidget> thumb;
  UICallbackList onChange;

  float value() const { return value_; }
  void SetValue(float v) { Set(v, true); }
  void Set(float v, bool notify);
  void SetInitialValue(float v);
  // The value under a screen point (pixels from the bottom-left), 0..1.
  float ValueAt(Vec2 screenPoint) const;

  void Awake() override;
  void OnPress(bool isPressed) override;
  void OnDrag(Vec2 delta) override;

 private:
  float Snap(float v) const;
  void ShowValue();
  void FollowFinger();
  float value_ = 0.0f;
};

}  // namespace engine
