#pragma once
#include <deque>
#include <memory>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/physics/physics_mesh.h"
#include "platform/ui/ui_callback.h"

namespace engine {
class Collider;
class Rigidbody;
struct Collision;
}  // namespace engine

namespace tarmac {

// A prop of the streets and the park that flies when hit. At rest it is a model and a
// trigger volume, nothing more; something entering the trigger readies it (a physics
// collider and a sleeping rigid body); a hit makes it fly, plays its crash sound and
// queues it. At most ACTIVE_CRASHABLES_LIMIT crashed props are simulated at once (the
// oldest go back first), and a crashed prop goes back where it stood once the player car
// is resetDistance away.
class Crashable : public engine::Component {
 public:
  static constexpr int ACTIVE_CRASHABLES_LIMIT = 30;
  static constexpr const char* LAYER_OFF = "Crashable Off";
  static constexpr const char* LAYER_ACTIVE = "CrashableActive";
  static constexpr const char* ERROR_NO_MODEL = "Crashable prop without a model to take its collision hull from: ";
  static constexpr const char* ERROR_NO_SOUND = "Crashable prop without a crash sound: ";
  // How much a plane prop's physics box exceeds its model's box on each axis (m).
  static constexpr float PLANE_BOX_GROWTH = 0.05f;

  // Props in the order they crashed; entries of destroyed props stay until dequeued.
  static std::deque<engine::Ref<Crashable>> activeCrashables;

  // Clip name (as the audio system names clips); resolved when the prop is created.
  std::string crashSoundName;
  engine::AudioClipPtr crashSound;
  // The physics collider's shape: the convex hull of the prop's model, shared by every
  // prop of that model (props draw with a model renderer, not a mesh of their own).
  std::shared_ptr<const engine::PhysicsMesh> mainMesh;
  engine::Ref<engine::Collider> trigger;
  engine::Ref<engine::Collider> rigidbodyCollider;
  bool crashableReady = false;
  bool crashed = false;
  bool checkingResetDistance = false;
  float resetDistance = 40.0f;
  float mass = 5.0f;
  bool respawnable = true;
  engine::Vec3 resetPosition{0.0f};
  engine::Quat resetRotation{1, 0, 0, 0};
  engine::UICallbackList onCrash;
  engine::UICallbackList onReset;
  bool isPlane = false;

  void LoadCrashable();
  void Crash();
  // Put back (respawnable) or destroyed, then the onReset callbacks.
  void ResetCrashable();
  void BasicBehaviourOnCrashed();
  // The distance watch: put back once the player car is resetDistance away.
  void CheckResetDistance(engine::Vec3 playerCarPosition);

  // Forgets the queue (a new game session in tests).
  static void ClearQueue() { activeCrashables.clear(); }

  void Awake() override;
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  static void CheckPopulation();
  void AddPhysicsCollider();
  engine::Rigidbody* AddSleepingBody();
};

}  // namespace tarmac
