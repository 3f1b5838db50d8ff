#include "menus/widgets/multi_toggled_objects.h"

#include "platform/core/game_object.h"

namespace tarmac {

void MultiToggledObjects::Awake() {
  currentState_ = initialState;
  if (objects.empty()) return;
  // Advanced by one at creation, as the scene's state names the one shown before.
  currentState_ = (currentState_ + 1) % static_cast<int>(objects.size());
  RefreshElements();
}

void MultiToggledObjects::SetCurrentState(int state) {
  currentState_ = state;
  RefreshElements();
}

void MultiToggledObjects::RefreshElements() {
  if (objects.empty()) return;
  for (int i = 0; i < static_cast<int>(objects.size()); ++i)
    if (engine::GameObject* o = objects[i].Get()) o->SetActive(i == currentState_);
}

void MultiToggledObjects::Toggle() {
  // An empty list has no next state; the control needs at least one object.
  if (objects.empty()) return;
  currentState_ = (currentState_ + 1) % static_cast<int>(objects.size());
  RefreshElements();
  if (onChangeValue.IsValid()) onChangeValue.Execute();
}

}  // namespace tarmac
