#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/ui/ui_callback.h"
#include "platform/ui/ui_event_handler.h"

namespace tarmac {

// A control that cycles through a list of objects, showing only the one at its state
// index (the pause screen's language flags).
class MultiToggledObjects : public engine::Component, public engine::UIEventHandler {
 public:
  std::vector<engine::Ref<engine::GameObject>> objects;
  engine::UICallbackList onChangeValue;

  int currentState() const { return currentState_; }
  // Shows the matching object; the change callbacks are not run.
  void SetCurrentState(int state);

  void Awake() override;
  void OnClick() override { Toggle(); }
  void Toggle();
  void RefreshElements();

  // Scene field: the state before creation advances it by one.
  int initialState = 0;

 private:
  int currentState_ = 0;
};

}  // namespace tarmac
