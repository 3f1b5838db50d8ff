#pragma once
#include "platform/core/component.h"

namespace tarmac {

// Keeps its object's forward axis pointing straight down, its up axis as close as
// possible to its parent's forward axis.
class LimitRotation : public engine::Component {
 public:
  void Update() override;
};

}  // namespace tarmac
