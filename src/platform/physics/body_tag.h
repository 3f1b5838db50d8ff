#pragma once
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

// The typed tag every Bullet collision object carries back to its game object
// (btCollisionObject user pointer). It lives inside the component that owns the
// collision object, so it dies with it; the physics world never keeps a tag of an
// object that is no longer in the Bullet world.
struct BodyTag {
  // The collider whose own collision object this is (static colliders and triggers);
  // null for a rigid body's compound.
  Collider* collider = nullptr;
  // The body this object belongs to: the body itself, or the body a trigger rides on.
  Rigidbody* rigidbody = nullptr;
  btCollisionObject* object = nullptr;
  // Copy of the game object's layer, refreshed by the physics world.
  int layer = 0;
  bool isTrigger = false;
  // Moved by the solver (a rigid body that is not kinematic).
  bool dynamic = false;

  bool hasRigidbody() const { return rigidbody != nullptr; }
  // The side of a pair that reports collisions and trigger contacts: the body for
  // everything on a rigid body, else the collider itself.
  BodyTag* owner();
  // The object that receives that side's reports.
  GameObject* ownerObject() const;
};

inline BodyTag* TagOf(const btCollisionObject* o) {
  return o ? static_cast<BodyTag*>(o->getUserPointer()) : nullptr;
}

}  // namespace engine
