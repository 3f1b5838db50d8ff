#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/body_sync.h"
#include "platform/physics/box_triangle_algorithm.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/collider.h"
#include "platform/physics/pair_filter.h"
#include "platform/physics/physics_queries.h"
#include "platform/physics/rigidbody.h"

namespace engine {

namespace {
// Two touching surfaces take the average of their friction and bounciness.
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}

bool IsIdentity(const btTransform& t) {
  constexpr btScalar EPS = btScalar(1e-6);
  const btQuaternion q = t.getRotation();
  return t.getOrigin().length2() < EPS * EPS && std::abs(std::abs(q.w()) - 1) < EPS;
}
}  // namespace

template <typename T>
void PhysicsWorld::RemoveFromList(std::vector<T*>& list, T* item) {
  int i = item->listIndex_;
  if (i < 0 || i >= static_cast<int>(list.size()) || list[i] != item) return;
  list[i] = list.back();
  list[i]->listIndex_ = i;
  list.pop_back();
  item->listIndex_ = -1;
}

template <typename T>
void PhysicsWorld::AddToList(std::vector<T*>& list, T* item) {
  item->listIndex_ = static_cast<int>(list.size());
  list.push_back(item);
}
PhysicsWorld::PhysicsWorld(Engine& engine, PhysicsWorldDef def)
    : engine_(engine), def_(def), gravity_(def.gravity), tracker_(reports_) {
  // Bullet's default pools hold 4096 contact manifolds and 4096 pair algorithms, some 4 MB
  // written through at start, there from the main menu on. A city in play touches well
  // under a hundred pairs at once; past the pools Bullet allocates one by one, so larger
  // pools only cost memory the game never uses.
  btDefaultCollisionConstructionInfo pools;
  pools.m_defaultMaxPersistentManifoldPoolSize = MANIFOLD_POOL;
  pools.m_defaultMaxCollisionAlgorithmPoolSize = MANIFOLD_POOL;
  config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  // Boxes lying on mesh faces get their corner contacts without a general search.
  boxTriangle_ = std::make_unique<BoxTriangleAlgorithm::CreateFunc>(
      config_->getCollisionAlgorithmCreateFunc(BOX_SHAPE_PROXYTYPE, TRIANGLE_SHAPE_PROXYTYPE));
  dispatcher_->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, TRIANGLE_SHAPE_PROXYTYPE, boxTriangle_.get());
  dispatcher_->registerCollisionCreateFunc(TRIANGLE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, boxTriangle_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
  filter_ = std::make_unique<PairFilter>(engine.layers());
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());
  // Static objects never move on their own: only active ones need new bounds each step.
  world_->setForceUpdateAllAabbs(false);
  world_->setGravity(ToBt(gravity_));
  world_->getSolverInfo().m_numIterations = std::max(1, def.solverIterations);
  gCalculateCombinedFrictionCallback = &AverageFriction;
  gCalculateCombinedRestitutionCallback = &AverageRestitution;

  // Colliders and bodies enabled before the physics world existed join it now.
  for (Rigidbody* rb : engine.world().FindObjectsOfType<Rigidbody>())
    if (rb->isActiveAndEnabled()) AddBody(rb);
  for (Collider* c : engine.world().FindObjectsOfType<Collider>())
    if (c->isActiveAndEnabled()) AddCollider(c);
}

PhysicsWorld::~PhysicsWorld() { DetachEverything(); }

PhysicsWorld* PhysicsWorld::Of(Engine& engine) { return engine.GetSystem<PhysicsWorld>(); }

void PhysicsWorld::DetachEverything() {
  reports_.Clear();
  for (auto* list : {&triggers_, &statics_})
    for (Collider* c : std::vector<Collider*>(*list)) {
      UnregisterOwn(c);
      c->attached_ = nullptr;
      c->world_ = nullptr;
    }
  for (Rigidbody* rb : std::vector<Rigidbody*>(bodies_)) {
    for (Collider* c : rb->colliders_) {
      c->placement_ = Collider::Placement::None;
      c->attached_ = nullptr;
      c->world_ = nullptr;
    }
    RemoveBodyFromWorld(rb);
    rb->world_ = nullptr;
  }
  for (auto& r : pending_)
    if (Collider* c = r.Get()) {
      c->placement_ = Collider::Placement::None;
      c->world_ = nullptr;
    }
  for (auto& r : dirtyBodies_)
    if (Rigidbody* rb = r.Get()) rb->world_ = nullptr;
  reports_.Clear();
}

void PhysicsWorld::SetGravity(Vec3 g) {
  gravity_ = g;
  world_->setGravity(ToBt(g));
  // Bullet only tells awake bodies; sleeping ones would wake up to the old gravity.
  for (Rigidbody* rb : bodies_) rb->ApplyGravity();
}

// ---- registration ----

Rigidbody* PhysicsWorld::FindBodyFor(Collider* c) {
  for (Transform* t = &c->transform(); t; t = t->parent())
    if (Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) return rb;
  return nullptr;
}

Rigidbody* PhysicsWorld::FindBodyFor(Collider* c, BodyLookups& seen) {
  // A generated ground holds hundreds of colliders on one object: looking for a body
  // among its components once per collider made placing them quadratic.
  for (Transform* t = &c->transform(); t; t = t->parent()) {
    const GameObject* go = t->gameObject();
    auto [it, added] = seen.try_emplace(go, nullptr);
    if (added) it->second = go->GetComponent<Rigidbody>();
    if (Rigidbody* rb = it->second; rb && rb->isActiveAndEnabled()) return rb;
  }
  return nullptr;
}

void PhysicsWorld::AddCollider(Collider* c) {
  c->world_ = this;
  if (c->placement_ != Collider::Placement::None) return;
  // Placed at the next step or query: whoever adds a collider usually sets its size,
  // layer and placement right after.
  c->placement_ = Collider::Placement::Pending;
  pending_.emplace_back(c);
}

void PhysicsWorld::RemoveCollider(Collider* c) {
  switch (c->placement_) {
    case Collider::Placement::None:
      return;
    case Collider::Placement::Pending:
      c->placement_ = Collider::Placement::None;
      return;
    case Collider::Placement::Own:
      if (c->attached_) DetachChild(c);
      UnregisterOwn(c);
      break;
    case Collider::Placement::Child:
      DetachChild(c);
      c->placement_ = Collider::Placement::None;
      break;
  }
  DeliverReports();
}

void PhysicsWorld::ColliderChanged(Collider* c) {
  switch (c->placement_) {
    case Collider::Placement::None:
    case Collider::Placement::Pending:
      return;
    case Collider::Placement::Own:
      if (Rigidbody* rb = c->attached_) {
        MarkBodyDirty(rb);  // a riding trigger that may have become solid
        return;
      }
      UnregisterOwn(c);
      c->placement_ = Collider::Placement::Pending;
      pending_.emplace_back(c);
      return;
    case Collider::Placement::Child:
      MarkBodyDirty(c->attached_);
      return;
  }
}

void PhysicsWorld::AddBody(Rigidbody* rb) {
  rb->world_ = this;
  MarkBodyDirty(rb);
}

void PhysicsWorld::RemoveBody(Rigidbody* rb) {
  // Its colliders become static ones (or join a body further up) at the next flush.
  for (Collider* c : std::vector<Collider*>(rb->colliders_)) {
    if (c->placement_ == Collider::Placement::Own) UnregisterOwn(c);
    c->attached_ = nullptr;
    c->placement_ = Collider::Placement::Pending;
    pending_.emplace_back(c);
  }
  rb->colliders_.clear();
  tracker_.Remove(&rb->tag_);
  RemoveBodyFromWorld(rb);
  rb->dirty_ = false;
  DeliverReports();
}

void PhysicsWorld::MarkBodyDirty(Rigidbody* rb) {
  if (!rb || rb->dirty_) return;
  rb->dirty_ = true;
  dirtyBodies_.emplace_back(rb);
}

void PhysicsWorld::Flush() {
  if (flushing_) return;
  flushing_ = true;
  // Placing colliders marks bodies dirty and rebuilding bodies may hand colliders back:
  // repeat until both lists settle.
  for (int round = 0; round < 8 && (!pending_.empty() || !dirtyBodies_.empty()); ++round) {
    std::vector<Ref<Collider>> pending;
    pending.swap(pending_);
    BodyLookups seen;
    for (auto& r : pending)
      if (Collider* c = r.Get(); c && c->placement_ == Collider::Placement::Pending) Place(c, seen);
    std::vector<Ref<Rigidbody>> dirty;
    dirty.swap(dirtyBodies_);
    for (auto& r : dirty)
      if (Rigidbody* rb = r.Get(); rb && rb->dirty_) RebuildBody(rb);
  }
  flushing_ = false;
}

void PhysicsWorld::Place(Collider* c, BodyLookups& seen) {
  if (!c->isActiveAndEnabled()) {
    c->placement_ = Collider::Placement::None;
    return;
  }
  if (Rigidbody* rb = FindBodyFor(c, seen)) {
    MarkBodyDirty(rb);  // the rebuild takes the collider in
    return;
  }
  RegisterOwn(c, nullptr);
}

void PhysicsWorld::RegisterOwn(Collider* c, Rigidbody* rider) {
  GameObject* go = c->gameObject();
  Vec3 scale = glm::abs(c->transform().lossyScale());
  c->shape_ = c->CreateShape(scale, rider != nullptr);
  c->shapeScale_ = scale;
  if (!c->shape_) {
    c->placement_ = Collider::Placement::None;
    return;
  }
  auto obj = std::make_unique<btCollisionObject>();
  obj->setCollisionShape(c->shape_.get());
  obj->setFriction(c->material_.friction);
  obj->setRestitution(c->material_.bounciness);
  int flags = c->isTrigger_ ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
  flags |= rider ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  obj->setCollisionFlags(flags);
  if (rider) {
    obj->setWorldTransform(rider->body_->getWorldTransform() * c->localToBody_);
    obj->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    obj->setWorldTransform(c->WorldPose());
    // Asleep like Bullet's own static bodies: pairs of two sleepers are skipped.
    obj->forceActivationState(ISLAND_SLEEPING);
  }
  c->tag_ = BodyTag{};
  c->tag_.collider = c;
  c->tag_.rigidbody = rider;
  c->tag_.object = obj.get();
  c->tag_.layer = go->layer();
  c->tag_.isTrigger = c->isTrigger_;
  obj->setUserPointer(&c->tag_);
  if (rider) world_->addCollisionObject(obj.get(), 1 << c->tag_.layer, -1);
  else AddStaticObject(obj.get(), 1 << c->tag_.layer);
  c->object_ = std::move(obj);
  c->attached_ = rider;
  c->placement_ = Collider::Placement::Own;
  c->syncedStamp_ = c->transform().worldStamp();
  AddToList(c->isTrigger_ ? triggers_ : statics_, c);
}

// Static objects live in the broadphase only, not in the dynamics world's object list:
// Bullet walks that list several times a step (bounds, islands, kinematic state), which
// would make 20 000 separate static colliders cost milliseconds. Pairs, casts and contact
// tests all start from the broadphase, so the objects still collide and get hit.
void PhysicsWorld::AddStaticObject(btCollisionObject* obj, int group) {
  btVector3 lo, hi;
  obj->getCollisionShape()->getAabb(obj->getWorldTransform(), lo, hi);
  obj->setBroadphaseHandle(broadphase_->createProxy(lo, hi, obj->getCollisionShape()->getShapeType(), obj, group, -1,
                                                    dispatcher_.get()));
  world_->updateSingleAabb(obj);  // widened by the contact threshold, as Bullet does for its own
}

void PhysicsWorld::RemoveStaticObject(btCollisionObject* obj) {
  btBroadphaseProxy* proxy = obj->getBroadphaseHandle();
  if (!proxy) return;
  broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(proxy, dispatcher_.get());
  broadphase_->destroyProxy(proxy, dispatcher_.get());
  obj->setBroadphaseHandle(nullptr);
}

void PhysicsWorld::UnregisterOwn(Collider* c) {
  if (!c->object_) return;
  tracker_.Remove(&c->tag_);
  btCollisionObject* obj = c->object_.get();
  if (obj->getWorldArrayIndex() >= 0) world_->removeCollisionObject(obj);
  else RemoveStaticObject(obj);
  c->object_.reset();
  RemoveFromList(c->tag_.isTrigger ? triggers_ : statics_, c);
  c->tag_.object = nullptr;
  c->placement_ = Collider::Placement::None;
}

// A collider leaves its body: reports that named it name another of the body's
// colliders; the compound is rebuilt at the next flush.
void PhysicsWorld::DetachChild(Collider* c) {
  Rigidbody* rb = c->attached_;
  if (!rb) return;
  std::erase(rb->colliders_, c);
  std::replace(rb->compoundColliders_.begin(), rb->compoundColliders_.end(), c, static_cast<Collider*>(nullptr));
  Collider* replacement = nullptr;
  for (Collider* o : rb->colliders_)
    if (!o->isTrigger_ && o->placement_ == Collider::Placement::Child) {
      replacement = o;
      break;
    }
  if (!replacement && !rb->colliders_.empty()) replacement = rb->colliders_.front();
  tracker_.ReplaceBodyCollider(&rb->tag_, c, replacement);
  c->attached_ = nullptr;
  MarkBodyDirty(rb);
}

void PhysicsWorld::DeliverReports() {
  if (engine_.isShutDown()) {
    reports_.Clear();
    return;
  }
  if (!flushing_) reports_.Deliver();
}

// ---- bodies ----

std::vector<Collider*> PhysicsWorld::CollectBodyColliders(Rigidbody* rb) {
  std::vector<Collider*> solids, triggers;
  for (Collider* c : rb->gameObject()->GetComponentsInChildren<Collider>()) {
    if (!c->isActiveAndEnabled() || c->placement_ == Collider::Placement::None) continue;
    if (FindBodyFor(c) != rb) continue;  // belongs to a body further down
    (c->isTrigger_ ? triggers : solids).push_back(c);
  }
  solids.insert(solids.end(), triggers.begin(), triggers.end());
  return solids;
}

// Colliders this body had but no longer owns (re-parented away) go back to placement.
void PhysicsWorld::ReleaseBodyColliders(Rigidbody* rb, const std::vector<Collider*>& keep) {
  for (Collider* c : std::vector<Collider*>(rb->colliders_)) {
    if (std::find(keep.begin(), keep.end(), c) != keep.end()) continue;
    if (c->placement_ == Collider::Placement::Own) UnregisterOwn(c);
    DetachChild(c);
    c->placement_ = Collider::Placement::Pending;
    pending_.emplace_back(c);
  }
}

void PhysicsWorld::RebuildBody(Rigidbody* rb) {
  rb->dirty_ = false;
  if (!rb->isActiveAndEnabled()) return;
  std::vector<Collider*> mine = CollectBodyColliders(rb);
  ReleaseBodyColliders(rb, mine);
  // The object's pose: the body's while it is simulated, else the Transform's.
  Vec3 pos;
  Quat rot;
  if (rb->inWorld_) rb->BodyToObject(rb->body_->getWorldTransform(), pos, rot);
  else pos = rb->transform().position(), rot = rb->transform().rotation();

  // Colliders taken over from elsewhere stop being static or part of another body.
  for (Collider* c : mine) {
    if (c->attached_ == rb) continue;
    if (c->placement_ == Collider::Placement::Own) UnregisterOwn(c);
    if (c->attached_) DetachChild(c);
  }
  const btTransform objectFrame = ToBt(rb->transform().position(), rb->transform().rotation());
  const Vec3 objectScale = glm::abs(rb->transform().lossyScale());
  rb->UpdateCenterOfMass(mine, objectFrame, objectScale);
  const btTransform comOffset(btQuaternion::getIdentity(), ToBt(rb->comScaled_));
  const btTransform toBody = (objectFrame * comOffset).inverse();

  RemoveBodyFromWorld(rb);
  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(mine.size()));
  std::vector<std::shared_ptr<btCollisionShape>> shapes;
  std::vector<Collider*> compoundColliders, kept;
  float friction = 0, bounciness = 0;
  for (Collider* c : mine) {
    c->localToBody_ = toBody * c->WorldPose();
    if (c->isTrigger_) {
      kept.push_back(c);
      continue;
    }
    if (c->placement_ == Collider::Placement::Own) UnregisterOwn(c);
    c->shape_ = c->CreateShape(glm::abs(c->transform().lossyScale()), true);
    if (!c->shape_) continue;
    compound->addChildShape(c->localToBody_, c->shape_.get());
    shapes.push_back(c->shape_);
    compoundColliders.push_back(c);
    friction += c->material_.friction;
    bounciness += c->material_.bounciness;
    c->attached_ = rb;
    c->placement_ = Collider::Placement::Child;
    kept.push_back(c);
  }
  rb->compound_ = std::move(compound);
  rb->childShapes_ = std::move(shapes);
  rb->compoundColliders_ = compoundColliders;
  rb->colliders_ = kept;
  // A body has one surface: the average of its solid colliders.
  if (!compoundColliders.empty()) {
    rb->body_->setFriction(friction / compoundColliders.size());
    rb->body_->setRestitution(bounciness / compoundColliders.size());
  }
  // A single collider centred on the centre of mass needs no compound around it: Bullet's
  // direct shape pairs are cheaper than compound ones (a prop, a ball).
  btCollisionShape* bodyShape = rb->compound_.get();
  if (compoundColliders.size() == 1 && IsIdentity(rb->compound_->getChildTransform(0)))
    bodyShape = rb->compound_->getChildShape(0);
  rb->body_->setCollisionShape(bodyShape);
  const btTransform bodyPose = rb->ObjectToBody(pos, rot);
  rb->body_->setWorldTransform(bodyPose);
  rb->body_->setInterpolationWorldTransform(bodyPose);
  AddBodyToWorld(rb);
  for (Collider* c : kept) {
    if (!c->isTrigger_) continue;
    if (c->placement_ == Collider::Placement::Own && c->attached_ == rb) {
      c->object_->setWorldTransform(bodyPose * c->localToBody_);
      continue;
    }
    if (c->placement_ == Collider::Placement::Own) UnregisterOwn(c);
    RegisterOwn(c, rb);
  }
}

void PhysicsWorld::AddBodyToWorld(Rigidbody* rb) {
  rb->tag_ = BodyTag{};
  rb->tag_.rigidbody = rb;
  rb->tag_.object = rb->body_.get();
  rb->tag_.layer = rb->gameObject()->layer();
  rb->tag_.dynamic = !rb->isKinematic_;
  rb->body_->setUserPointer(&rb->tag_);
  rb->ApplyMass();
  rb->ApplyFactors();
  const int sleepState = rb->body_->getActivationState();
  world_->addRigidBody(rb->body_.get(), 1 << rb->tag_.layer, -1);
  // Bullet puts mass-less bodies to sleep and resets gravity when a body is added.
  if (rb->isKinematic_) rb->body_->forceActivationState(DISABLE_DEACTIVATION);
  else rb->body_->forceActivationState(sleepState == DISABLE_DEACTIVATION ? ACTIVE_TAG : sleepState);
  rb->ApplyGravity();
  rb->inWorld_ = true;
  AddToList(bodies_, rb);
  rb->syncedVersion_ = rb->transform().version();
  rb->BodyToObject(rb->body_->getWorldTransform(), rb->currPos_, rb->currRot_);
  rb->prevPos_ = rb->currPos_;
  rb->prevRot_ = rb->currRot_;
}

void PhysicsWorld::RemoveBodyFromWorld(Rigidbody* rb) {
  if (!rb->inWorld_) return;
  world_->removeRigidBody(rb->body_.get());
  rb->inWorld_ = false;
  RemoveFromList(bodies_, rb);
}

// ---- stepping ----

void PhysicsWorld::OnFixedStep(float dt) {
  if (dt <= 0) return;
  Flush();
  BodySync::BeforeStep(*world_, bodies_);
  PrepareOwnColliders(triggers_, def_.watchStaticColliders);
  if (def_.watchStaticColliders) PrepareOwnColliders(statics_, true);
  // One step of exactly dt: the engine already runs the fixed-step clock.
  world_->stepSimulation(dt, 0);
  ++steps_;
  BodySync::AfterStep(bodies_);
  tracker_.Gather(*dispatcher_);
  DeliverReports();
}

// Triggers riding on bodies follow them; static colliders are checked for a new layer or
// placement when `watchStatic` is set.
void PhysicsWorld::PrepareOwnColliders(std::vector<Collider*>& list, bool watchStatic) {
  std::vector<Collider*> rescaled = BodySync::FollowOwnColliders(*world_, list, watchStatic);
  // A rescaled collider needs a new shape: it leaves `list` and comes back in the flush.
  for (Collider* c : rescaled) ColliderChanged(c);
  if (!rescaled.empty()) Flush();
}

void PhysicsWorld::SyncStaticColliders() {
  Flush();
  PrepareOwnColliders(statics_, true);
  PrepareOwnColliders(triggers_, true);
}

void PhysicsWorld::OnAfterFixedSteps() { BodySync::ShowInterpolated(bodies_, engine_.time().fixedAlpha()); }

// FixedUpdate code sees the true pose; Update sees the interpolated one again after the
// fixed steps.
void PhysicsWorld::OnFrameBegin() {
  // With time frozen (a paused game) no step can come: the poses shown stay as they are.
  // Swapping them for the true ones and back each frame would show nothing new yet count
  // as a move, and keep a still screen drawing.
  if (engine_.time().timeScale() <= 0) return;
  BodySync::ShowTruePoses(bodies_);
}

// ---- queries ----

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                std::uint32_t layerMask, bool hitTriggers) {
  RaycastQuery q;
  q.origin = origin;
  q.direction = direction;
  q.maxDistance = maxDistance;
  q.layerMask = layerMask;
  q.hitTriggers = hitTriggers;
  return Raycast(q);
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const RaycastQuery& query) {
  Flush();
  RaycastQuery q = query;
  q.maxDistance = std::min(q.maxDistance, MAX_QUERY_DISTANCE);
  return q.radius > 0 ? PhysicsQueries::SphereCast(*world_, q) : PhysicsQueries::Raycast(*world_, q);
}

std::optional<RaycastHit> PhysicsWorld::SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                                   std::uint32_t layerMask, bool hitTriggers) {
  RaycastQuery q;
  q.origin = origin;
  q.direction = direction;
  q.maxDistance = maxDistance;
  q.layerMask = layerMask;
  q.hitTriggers = hitTriggers;
  q.radius = radius > 0 ? radius : 0.0001f;
  return Raycast(q);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 center, float radius, std::uint32_t layerMask,
                                                   bool hitTriggers) {
  Flush();
  return PhysicsQueries::OverlapSphere(*world_, center, radius, layerMask, hitTriggers);
}

}  // namespace engine
