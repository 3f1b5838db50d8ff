#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/ui_label.h"

namespace tarmac {

// The countdown banner's root: holds the label the ads clock writes into.
class UI_TimeCounter : public engine::Component {
 public:
  engine::Ref<engine::UILabel> counterLabel;

  // Nothing happens when no label is set.
  void SetCounterLabelText(const std::string& text);
};

}  // namespace tarmac
