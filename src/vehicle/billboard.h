#pragma once
#include "platform/core/component.h"

namespace tarmac {

// Turns its object every frame so that its forward axis points at the main camera.
class Billboard : public engine::Component {
 public:
  void Update() override;
};

}  // namespace tarmac
