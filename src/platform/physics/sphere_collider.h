#pragma once
#include "platform/physics/collider.h"

namespace engine {

// A sphere around `center`; the largest axis of the object's scale scales it.
class SphereCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);
  float Volume(Vec3 scale) const override;

 protected:
  std::shared_ptr<btCollisionShape> CreateShape(Vec3 scale, bool forMovingBody) override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
