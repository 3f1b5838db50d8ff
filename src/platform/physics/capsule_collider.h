#pragma once
#include "platform/physics/collider.h"

namespace engine {

// A capsule along a local axis (0 = X, 1 = Y, 2 = Z); `height` includes both caps.
class CapsuleCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);
  float height() const { return height_; }
  void SetHeight(float height);
  int direction() const { return direction_; }
  void SetDirection(int axis);
  float Volume(Vec3 scale) const override;

 protected:
  std::shared_ptr<btCollisionShape> CreateShape(Vec3 scale, bool forMovingBody) override;

 private:
  // Radius and cylinder length at this scale.
  void Dimensions(Vec3 scale, float& radius, float& cylinder) const;

  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace engine
