#pragma once
#include <unordered_map>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/physics/contact_tracker.h"
#include "platform/physics/raycast_hit.h"
#include "platform/physics/report_queue.h"

class btBroadphaseInterface;
struct btCollisionAlgorithmCreateFunc;
class btCollisionObject;
class btCollisionDispatcher;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;

namespace engine {

class Collider;
class Engine;
class PairFilter;
class Rigidbody;

struct PhysicsWorldDef {
  Vec3 gravity{0, -9.81f, 0};
  int solverIterations = 10;
  // Static colliders (solid ones and trigger volumes) are checked every step for moves
  // and layer changes. A world of many thousand separate static colliders that never
  // move may switch this off and call SyncStaticColliders() after changing one. Bodies
  // and the triggers riding on them are always followed.
  bool watchStaticColliders = true;
};

// The physics of one engine, on Bullet. Add it once:
//   engine.AddSystem(std::make_unique<PhysicsWorld>(engine));
//
// Each fixed step (after every FixedUpdate; none at time scale 0) it applies collider
// and body changes, steps Bullet once by exactly the fixed step, moves the objects'
// Transforms to their bodies, then hands out the trigger and collision reports
// gathered from that step. Before each frame's Update it shows interpolating bodies
// between their last two poses (Time::fixedAlpha).
class PhysicsWorld : public EngineSystem {
 public:
  static constexpr float MAX_QUERY_DISTANCE = 100000.0f;
  // Contact manifolds and pair algorithms kept in pools before Bullet allocates singly.
  // Traffic mode at full throttle holds under 80 manifolds at once.
  static constexpr int MANIFOLD_POOL = 128;

  explicit PhysicsWorld(Engine& engine, PhysicsWorldDef def = {});
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The physics world of `engine`, or null when it has none.
  static PhysicsWorld* Of(Engine& engine);

  int order() const override { return -100; }
  void OnFrameBegin() override;
  void OnFixedStep(float dt) override;
  void OnAfterFixedSteps() override;

  Engine& engine() const { return engine_; }
  Vec3 gravity() const { return gravity_; }
  void SetGravity(Vec3 g);

  // Closest hit along a ray; triggers are skipped unless asked for.
  std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance = MAX_QUERY_DISTANCE,
                                    std::uint32_t layerMask = ALL_LAYERS, bool hitTriggers = false);
  // The same with every option (ignored body, sphere radius).
  std::optional<RaycastHit> Raycast(const RaycastQuery& query);
  std::optional<RaycastHit> SphereCast(Vec3 origin, float radius, Vec3 direction,
                                       float maxDistance = MAX_QUERY_DISTANCE,
                                       std::uint32_t layerMask = ALL_LAYERS, bool hitTriggers = false);
  // Colliders overlapping a sphere, each once.
  std::vector<Collider*> OverlapSphere(Vec3 center, float radius, std::uint32_t layerMask = ALL_LAYERS,
                                       bool hitTriggers = false);

  // Applies pending collider and body changes now; steps and queries do it themselves.
  void Flush();
  // Picks up moved or re-layered static colliders when watchStaticColliders is off.
  void SyncStaticColliders();

  long stepCount() const { return steps_; }
  std::size_t bodyCount() const { return bodies_.size(); }
  std::size_t staticColliderCount() const { return statics_.size(); }
  std::size_t triggerCount() const { return triggers_.size(); }
  std::size_t contactPairCount() const { return tracker_.pairCount(); }
  btDiscreteDynamicsWorld* bulletWorld() const { return world_.get(); }

 private:
  friend class Collider;
  friend class Rigidbody;

  // Called by the components.
  void AddCollider(Collider* c);
  void RemoveCollider(Collider* c);
  void ColliderChanged(Collider* c);
  void AddBody(Rigidbody* rb);
  void RemoveBody(Rigidbody* rb);
  void MarkBodyDirty(Rigidbody* rb);

  template <typename T>
  static void AddToList(std::vector<T*>& list, T* item);
  template <typename T>
  static void RemoveFromList(std::vector<T*>& list, T* item);
  // What GetComponent<Rigidbody> gave for each object looked at, within one flush.
  using BodyLookups = std::unordered_map<const GameObject*, Rigidbody*>;
  static Rigidbody* FindBodyFor(Collider* c);
  static Rigidbody* FindBodyFor(Collider* c, BodyLookups& seen);
  void Place(Collider* c, BodyLookups& seen);
  void RegisterOwn(Collider* c, Rigidbody* rider);
  void AddStaticObject(btCollisionObject* obj, int group);
  void RemoveStaticObject(btCollisionObject* obj);
  void UnregisterOwn(Collider* c);
  void DetachChild(Collider* c);
  void RebuildBody(Rigidbody* rb);
  std::vector<Collider*> CollectBodyColliders(Rigidbody* rb);
  void ReleaseBodyColliders(Rigidbody* rb, const std::vector<Collider*>& keep);
  void AddBodyToWorld(Rigidbody* rb);
  void RemoveBodyFromWorld(Rigidbody* rb);
  void PrepareOwnColliders(std::vector<Collider*>& list, bool watchStatic);
  // Hands out queued reports unless a pass is already running or the engine is quitting.
  void DeliverReports();
  void DetachEverything();

  Engine& engine_;
  PhysicsWorldDef def_;
  Vec3 gravity_;
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionAlgorithmCreateFunc> boxTriangle_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::unique_ptr<PairFilter> filter_;
  ReportQueue reports_;
  ContactTracker tracker_;

  std::vector<Ref<Collider>> pending_;
  std::vector<Ref<Rigidbody>> dirtyBodies_;
  std::vector<Rigidbody*> bodies_;   // in the Bullet world
  std::vector<Collider*> triggers_;  // own objects: static triggers and triggers riding on bodies
  std::vector<Collider*> statics_;   // own objects: static solid colliders
  bool flushing_ = false;
  long steps_ = 0;
};

}  // namespace engine
