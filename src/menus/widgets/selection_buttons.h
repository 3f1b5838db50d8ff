#pragma once
#include <vector>

#include "platform/core/component.h"

namespace tarmac {

class SelectableButton;

// The group of SelectableButtons; `currentButton` is the one shown as chosen.
class SelectionButtons : public engine::Component {
 public:
  std::vector<engine::Ref<SelectableButton>> buttons;
  engine::Ref<SelectableButton> currentButton;

  void SelectThisButton(SelectableButton* buttonSelected);
};

}  // namespace tarmac
