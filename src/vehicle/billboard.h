#pragma once
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace engine {
class Camera;
}

namespace tarmac {

// Turns its object every frame so that its forward axis points at the main camera.
class Billboard : public engine::Component {
 public:
  void Update() override;

 private:
  // The main camera found last; looked up again only once it is gone, since a search by
  // tag every frame would allocate.
  engine::Ref<engine::Camera> camera_;
};

}  // namespace tarmac
