#pragma once
#include "platform/physics/collider.h"

namespace engine {

// A box of `size` (local units) around `center`.
class BoxCollider : public Collider {
 public:
  Vec3 size() const { return size_; }
  void SetSize(Vec3 size);
  float Volume(Vec3 scale) const override;

 protected:
  std::shared_ptr<btCollisionShape> CreateShape(Vec3 scale, bool forMovingBody) override;

 private:
  Vec3 size_{1, 1, 1};
};

}  // namespace engine
