#pragma once
#include "platform/core/component.h"

namespace tarmac {

// Shows the running title's product name on the label of its object (the menu's game
// title), so one menu scene serves every title.
class ProductNameLabel : public engine::Component {
 public:
  void Start() override;
};

}  // namespace tarmac
