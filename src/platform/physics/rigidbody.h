#pragma once
#include <memory>
#include <vector>

#include <LinearMath/btTransform.h>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics/body_tag.h"

class btCollisionShape;
class btCompoundShape;
class btRigidBody;

namespace engine {

class Collider;
class PhysicsWorld;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };
enum class RigidbodyInterpolation { None, Interpolate };

// Bits of Rigidbody::constraints (world axes).
struct RigidbodyConstraints {
  static constexpr unsigned None = 0;
  static constexpr unsigned FreezePositionX = 2, FreezePositionY = 4, FreezePositionZ = 8;
  static constexpr unsigned FreezeRotationX = 16, FreezeRotationY = 32, FreezeRotationZ = 64;
  static constexpr unsigned FreezePosition = 14, FreezeRotation = 112, FreezeAll = 126;
};

// A moving body: its own collider and the colliders of its descendants (down to the
// next Rigidbody) form its compound shape; all of its solid colliders use this object's
// layer. The physics world owns the true pose; the object's Transform follows it after
// every step, or shows the pose interpolated between the last two steps.
//
// Moving the Transform teleports the body (velocities kept); a kinematic body is driven
// with MovePosition/MoveRotation and pushes dynamic bodies out of its way.
class Rigidbody : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void SetMass(float kg);
  // Unity-style drag: velocity shrinks by about drag × dt per step.
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  bool isKinematic() const { return isKinematic_; }
  void SetKinematic(bool kinematic);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  unsigned constraints() const { return constraints_; }
  void SetConstraints(unsigned bits);
  bool freezeRotation() const { return (constraints_ & RigidbodyConstraints::FreezeRotation) == RigidbodyConstraints::FreezeRotation; }
  void SetFreezeRotation(bool freeze);
  RigidbodyInterpolation interpolation() const { return interpolation_; }
  void SetInterpolation(RigidbodyInterpolation mode);

  // Centre of mass in the object's local space. Automatic (the volume-weighted centre
  // of the solid colliders) until set.
  Vec3 centerOfMass() const { return centerOfMass_; }
  void SetCenterOfMass(Vec3 local);
  void ResetCenterOfMass();
  Vec3 worldCenterOfMass() const;

  // True physics pose of the object (not the interpolated one its Transform may show).
  Vec3 position() const;
  Quat rotation() const;
  Vec3 velocity() const;
  void SetVelocity(Vec3 v);
  // Radians per second, world axes.
  Vec3 angularVelocity() const;
  void SetAngularVelocity(Vec3 w);
  Vec3 GetPointVelocity(Vec3 worldPoint) const;

  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(Vec3 localForce, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(Vec3 localTorque, ForceMode mode = ForceMode::Force);

  // Kinematic bodies reach the target at the next step, sweeping what is in between.
  // Dynamic bodies are teleported.
  void MovePosition(Vec3 position);
  void MoveRotation(Quat rotation);

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  // Bullet's body for the vehicle package: the same object for the component's whole
  // life. Forces applied to it in FixedUpdate act in the physics step that follows.
  // Pending collider changes are applied first, so its mass and inertia are current.
  btRigidBody* body() const;
  // The colliders that form this body (solid ones first), as of the last rebuild.
  const std::vector<Collider*>& colliders() const { return colliders_; }
  // The collider behind child `index` of the compound shape (contact points and ray hits
  // name children by index); falls back to another of the body's colliders.
  Collider* ColliderForShape(int index) const;
  // Re-collects the colliders (after colliders were re-parented onto or off this body).
  void RefreshColliders();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend class BodySync;
  friend class ContactTracker;
  friend struct BodyTag;

  void ApplyMass();
  void ApplyGravity();
  void ApplyFactors();
  void MarkDirty();
  // Applies pending changes of this body now (forces need its mass and inertia).
  void EnsureBuilt() const;
  // Sets comScaled_ (and centerOfMass_ when automatic) from the body's colliders.
  void UpdateCenterOfMass(const std::vector<Collider*>& colliders, const btTransform& objectFrame, Vec3 objectScale);
  // Object pose from the body's centre-of-mass pose and back.
  btTransform ObjectToBody(const Vec3& pos, const Quat& rot) const;
  void BodyToObject(const btTransform& body, Vec3& pos, Quat& rot) const;

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool isKinematic_ = false;
  bool useGravity_ = true;
  unsigned constraints_ = RigidbodyConstraints::None;
  RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
  Vec3 centerOfMass_{0, 0, 0};
  bool autoCenterOfMass_ = true;

  // Kept by the physics world.
  PhysicsWorld* world_ = nullptr;
  BodyTag tag_;
  std::unique_ptr<btCompoundShape> compound_;
  std::unique_ptr<btRigidBody> body_;
  std::vector<Collider*> colliders_;
  // Compound child index -> collider; null once that collider left (until the rebuild).
  std::vector<Collider*> compoundColliders_;
  std::vector<std::shared_ptr<btCollisionShape>> childShapes_;
  Vec3 comScaled_{0, 0, 0};  // centre of mass at the object's scale, local axes
  bool inWorld_ = false;
  bool dirty_ = false;
  int listIndex_ = -1;
  unsigned syncedVersion_ = 0;
  bool hasMoveTarget_ = false;
  Vec3 movePos_{0, 0, 0};
  Quat moveRot_{1, 0, 0, 0};
  // Poses of the last two steps (object frame) for interpolation.
  Vec3 prevPos_{0, 0, 0}, currPos_{0, 0, 0};
  Quat prevRot_{1, 0, 0, 0}, currRot_{1, 0, 0, 0};
  // Velocities before the current step: impact speeds in collision reports.
  btVector3 preStepLinear_{0, 0, 0}, preStepAngular_{0, 0, 0};
};

}  // namespace engine
