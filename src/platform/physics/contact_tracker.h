#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/object.h"
#include "platform/physics/physics_report.h"

class btDispatcher;
class btPersistentManifold;

namespace engine {

class Collider;
class ReportQueue;
struct BodyTag;

// Turns the contact manifolds of each step into enter and leave reports.
//
// Trigger pairs are kept per (trigger collider, other side), where the other side is
// the other collider's body when it has one, else that collider: a car of several
// colliders driving into a zone volume gives the zone one enter and one leave. The
// trigger's object and the other side's body object each get one report per pair.
// Collision pairs are kept per pair of bodies (or static colliders) in the same way.
//
// A pair begins when the shapes really overlap (Bullet's manifolds also hold points a
// little apart) and ends when Bullet drops its last contact point, so resting contacts
// do not flicker. A side leaving the world ends its pairs at once; the other side is told.
class ContactTracker {
 public:
  explicit ContactTracker(ReportQueue& queue) : queue_(queue) {}

  void Gather(btDispatcher& dispatcher);
  // `tag` leaves the Bullet world: the other side of each of its pairs gets a leave report.
  void Remove(const BodyTag* tag);
  // A collider of a body leaves it: pairs that named it name `replacement` instead, or
  // end when the body has no collider left.
  void ReplaceBodyCollider(const BodyTag* body, const Collider* gone, Collider* replacement);
  std::size_t pairCount() const { return pairs_.size(); }
  std::size_t triggerPairCount() const;

 private:
  struct Key {
    const void* a;
    const void* b;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      auto x = reinterpret_cast<std::uintptr_t>(k.a), y = reinterpret_cast<std::uintptr_t>(k.b);
      return std::hash<std::uintptr_t>()(x * 31 + y);
    }
  };
  struct Pair {
    bool trigger = false;
    // Trigger pairs: a is the trigger collider's tag, b the other side's owner tag.
    // Collision pairs: a and b are owner tags in the order Bullet first gave them.
    BodyTag* a = nullptr;
    BodyTag* b = nullptr;
    Ref<Collider> aCollider, bCollider;
    int bIndex = 0;  // compound child behind bCollider (trigger pairs)
    std::uint64_t order = 0;
    std::uint64_t seen = 0;
    // Gathered in the step the pair began, for its enter reports.
    std::vector<PhysicsReport::Point> points;  // as seen from a
    Vec3 impulseOnA{0, 0, 0};
    Vec3 relVelOfBFromA{0, 0, 0};
  };

  static Key MakeKey(const void* x, const void* y) { return x < y ? Key{x, y} : Key{y, x}; }
  void GatherTrigger(btPersistentManifold& m, BodyTag* t0, BodyTag* t1);
  void GatherCollision(btPersistentManifold& m, BodyTag* t0, BodyTag* t1);
  Pair& Begin(const Key& key, bool trigger, BodyTag* a, BodyTag* b);
  void ReportEnter(const Pair& p);
  // `toA`/`toB` choose the sides told (a side leaving the world is not).
  void ReportExit(const Pair& p, bool toA, bool toB);

  ReportQueue& queue_;
  std::unordered_map<Key, Pair, KeyHash> pairs_;
  std::uint64_t step_ = 0;
  std::uint64_t nextOrder_ = 0;
  std::uint64_t firstNew_ = 0;  // pairs from this order on began in the current step
};

}  // namespace engine
