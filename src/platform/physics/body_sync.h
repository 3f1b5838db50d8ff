#pragma once
#include <vector>

#include "platform/core/math.h"

class btCollisionWorld;

namespace engine {

class Collider;
class Rigidbody;

// Carries poses between the objects' Transforms and Bullet around each step.
//
// Before a step, a Transform that game code moved teleports its body (velocities kept),
// kinematic targets are placed, new layers reach the broadphase and triggers riding on
// bodies are put where their bodies are. After it, every awake body's Transform takes
// the new pose. Interpolating bodies show a pose between their last two steps from the
// end of the fixed steps to the next frame, and their true pose again during the fixed
// steps, so FixedUpdate code reads what physics has.
class BodySync {
 public:
  static void BeforeStep(btCollisionWorld& world, const std::vector<Rigidbody*>& bodies);
  // Returns the static colliders whose scale changed: they need a new shape.
  static std::vector<Collider*> FollowOwnColliders(btCollisionWorld& world, const std::vector<Collider*>& list,
                                                   bool watchStatic);
  static void AfterStep(const std::vector<Rigidbody*>& bodies);
  static void ShowInterpolated(const std::vector<Rigidbody*>& bodies, float alpha);
  static void ShowTruePoses(const std::vector<Rigidbody*>& bodies);

 private:
  static void Teleport(btCollisionWorld& world, Rigidbody* rb);
  static void WriteTransform(Rigidbody* rb, Vec3 pos, Quat rot);
};

}  // namespace engine
