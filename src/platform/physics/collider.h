#pragma once
#include <memory>

#include <LinearMath/btTransform.h>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics/body_tag.h"
#include "platform/physics/physic_material.h"

class btCollisionShape;
class btCollisionObject;

namespace engine {

class PhysicsWorld;
class Rigidbody;

// Base of the box, sphere, capsule and mesh colliders.
//
// A collider under a Rigidbody (on its object or a descendant) becomes part of that
// body's compound shape; a collider with no Rigidbody above it is static world
// geometry. Trigger colliders are sensors: they report OnTriggerEnter/Exit and push
// nothing. Settings may change at any time; the physics world applies them before its
// next step or query.
class Collider : public Component {
 public:
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);
  // Offset of the shape in the object's local space.
  Vec3 center() const { return center_; }
  void SetCenter(Vec3 center);
  const PhysicMaterial& material() const { return material_; }
  void SetMaterial(const PhysicMaterial& material);

  // The body this collider moves with; null for a static collider.
  Rigidbody* attachedRigidbody() const { return attached_; }
  // True once the collider is in the physics world.
  bool isRegistered() const { return placement_ == Placement::Own || placement_ == Placement::Child; }

  // Solid volume at the object's scale (m³): weights the body's automatic centre of mass.
  virtual float Volume(Vec3 scale) const = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // Subclasses call this when a shape setting changes.
  void ShapeChanged();
  // Builds the shape for an object of this world scale; null (logged) when it cannot.
  // `forMovingBody` is true when the shape becomes part of a rigid body.
  virtual std::shared_ptr<btCollisionShape> CreateShape(Vec3 scale, bool forMovingBody) = 0;
  // The shape, handed over once the collider is out of the world (null while it is in):
  // for a subclass that frees a big shape elsewhere.
  std::shared_ptr<btCollisionShape> TakeShapeOnceRemoved();

 private:
  friend class PhysicsWorld;
  friend class BodySync;
  friend class Rigidbody;
  friend struct BodyTag;
  enum class Placement { None, Pending, Own, Child };

  btTransform WorldPose() const;

  bool isTrigger_ = false;
  Vec3 center_{0, 0, 0};
  PhysicMaterial material_;

  // Kept by the physics world.
  PhysicsWorld* world_ = nullptr;
  Placement placement_ = Placement::None;
  BodyTag tag_;
  std::shared_ptr<btCollisionShape> shape_;
  // Own collision object: a static collider, a static trigger or a trigger riding on a body.
  std::unique_ptr<btCollisionObject> object_;
  Rigidbody* attached_ = nullptr;
  // Pose relative to the attached body's centre-of-mass frame.
  btTransform localToBody_ = btTransform::getIdentity();
  int listIndex_ = -1;
  unsigned syncedStamp_ = 0;  // the transform's world stamp the collision object was placed at
  Vec3 shapeScale_{1, 1, 1};  // the object scale the shape was built for
};

}  // namespace engine
