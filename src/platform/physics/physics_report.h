#pragma once
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

// A trigger or collision report waiting to be handed out. Everything it names is held
// by Ref: a receiver or collider destroyed before delivery is skipped.
struct PhysicsReport {
  enum class Kind { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit };
  struct Point {
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 1, 0};
    float separation = 0;
    float impulse = 0;
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
  };

  Kind kind = Kind::TriggerEnter;
  Ref<GameObject> receiver;
  // Trigger reports: the collider handed to the hook. Collisions: the other side's collider.
  Ref<Collider> other;
  Ref<Rigidbody> otherBody;
  Ref<GameObject> otherObject;
  std::vector<Point> contacts;
  Vec3 relativeVelocity{0, 0, 0};
  Vec3 impulse{0, 0, 0};
};

}  // namespace engine
