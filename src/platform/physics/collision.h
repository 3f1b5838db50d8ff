#pragma once
#include <vector>

#include "platform/core/math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

// One point where two bodies touch, as seen by the object receiving the report.
struct ContactPoint {
  Vec3 point{0, 0, 0};
  // Unit normal pointing from the other object towards this one.
  Vec3 normal{0, 1, 0};
  // Negative while the shapes overlap.
  float separation = 0;
  // Impulse the solver applied at this point in the step of the report (N·s).
  float impulse = 0;
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// A collision report (OnCollisionEnter / OnCollisionExit). Transient: the pointers are
// valid during the call only; keep a Ref to anything needed later.
struct Collision {
  // The other side: its collider (the first of its colliders that touched), its body
  // (null for a static collider) and its object.
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  GameObject* gameObject = nullptr;
  // Empty in exit reports.
  std::vector<ContactPoint> contacts;
  // Velocity of the other side minus this side's at the contact, taken before the step
  // in which they met: a ball falling onto the ground sees it pointing up. Its length
  // is the impact speed.
  Vec3 relativeVelocity{0, 0, 0};
  // Total impulse the solver applied to this side in that step (N·s), along the
  // contact normals; zero in exit reports.
  Vec3 impulse{0, 0, 0};
};

}  // namespace engine
