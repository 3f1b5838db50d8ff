/*
 * Gives every physics test its own engine, to which the fixture's constructor adds a PhysicsWorld
 * before the test body runs. The builders create an object, set its layer and position, add the
 * collider and, where needed, the body, and return raw pointers. The test then calls Step, and the
 * world's reports reach the Recorder attached to an object, which stores them as strings and
 * copied records for the test to compare afterwards.
 */
#pragma once
// A headless engine with a physics world, builders for the usual bodies and a component
// that records every trigger and collision report it gets.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "support/test_engine.h"

namespace engine::physicstest {

// What a collision report said, copied while its pointers were valid.
struct CollisionRecord {
  std::string other;
  std::string otherCollider;
  bool otherHasBody = false;
  std::size_t contacts = 0;
  // Taken from the first contact only; stays zero when the report carries no contacts, as does the
  // empty thisCollider.
  Vec3 normal{0};
  std::string thisCollider;
  Vec3 relativeVelocity{0};
  Vec3 impulse{0};
};

// Records "Enter:<object of the other collider>" and the like, in order.
class Recorder : public Component {
 public:
  std::vector<std::string> events;
  std::vector<CollisionRecord> collisions;
  std::function<void(Collider&)> onTriggerEnter;
  std::function<void(Collider&)> onTriggerExit;
  // Still -1 while nothing has been reported, so a test can tell that from a report at step 0.
  long stepAtLastReport = -1;

  // Matches the whole string, so the object name has to be part of it: "CollisionEnter:Ground",
  // not "CollisionEnter".
  int Count(const std::string& e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }

  void OnTriggerEnter(Collider& other) override {
    Note("TriggerEnter:" + other.gameObject()->name());
    // The event is noted before the hook runs, so the list keeps the order even if the hook
    // changes the scene. An unset std::function would throw when called, hence the test.
    if (onTriggerEnter) onTriggerEnter(other);
  }
  void OnTriggerExit(Collider& other) override {
    Note("TriggerExit:" + other.gameObject()->name());
    if (onTriggerExit) onTriggerExit(other);
  }
  void OnCollisionEnter(const Collision& c) override {
    Note("CollisionEnter:" + c.gameObject->name());
    Keep(c);
  }
  void OnCollisionExit(const Collision& c) override {
    Note("CollisionExit:" + c.gameObject->name());
    Keep(c);
  }

 private:
  void Note(std::string e) {
    events.push_back(std::move(e));
    if (auto* w = PhysicsWorld::Of(engine())) stepAtLastReport = w->stepCount();
  }
  // Copies names and numbers rather than pointers. The other object must exist, while its
  // collider, its body and the contact list may each be missing and then leave an empty or default
  // value.
  void Keep(const Collision& c) {
    CollisionRecord r;
    r.other = c.gameObject->name();
    r.otherCollider = c.collider ? c.collider->gameObject()->name() : "";
    r.otherHasBody = c.rigidbody != nullptr;
    r.contacts = c.contacts.size();
    if (!c.contacts.empty()) {
      r.normal = c.contacts.front().normal;
      r.thisCollider = c.contacts.front().thisCollider ? c.contacts.front().thisCollider->gameObject()->name() : "";
    }
    r.relativeVelocity = c.relativeVelocity;
    r.impulse = c.impulse;
    collisions.push_back(r);
  }
};

// One fixed step per frame: frames of exactly the fixed step.
inline constexpr double STEP = 0.02;

class PhysicsTest : public ::testing::Test {
 protected:
  // Members are built before this body runs, so t is ready here, and fixtures that derive from
  // this one can use both t and physics in their own constructors.
  PhysicsTest() { physics = t->AddSystem(std::make_unique<PhysicsWorld>(t.engine())); }

  void Step(int frames = 1) { t.Step(frames, STEP); }

  GameObject* StaticBox(const std::string& name, Vec3 pos, Vec3 size, int layer = 0) {
    GameObject* go = t.Create(name);
    go->SetLayer(layer);
    go->transform().SetPosition(pos);
    go->AddComponent<BoxCollider>()->SetSize(size);
    return go;
  }
  // A flat floor whose top face is at y = 0.
  GameObject* Ground(int layer = 0) { return StaticBox("Ground", {0, -0.5f, 0}, {40, 1, 40}, layer); }

  Rigidbody* DynamicBox(const std::string& name, Vec3 pos, Vec3 size = {1, 1, 1}, float mass = 1, int layer = 0) {
    GameObject* go = t.Create(name);
    go->SetLayer(layer);
    go->transform().SetPosition(pos);
    go->AddComponent<BoxCollider>()->SetSize(size);
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetMass(mass);
    return rb;
  }

  GameObject* TriggerBox(const std::string& name, Vec3 pos, Vec3 size, int layer = 0) {
    GameObject* go = StaticBox(name, pos, size, layer);
    // Set before any step has run, so the box does not act as a solid obstacle first.
    go->GetComponent<BoxCollider>()->SetTrigger(true);
    return go;
  }

  engine::testing::TestEngine t;
  PhysicsWorld* physics = nullptr;
};

}  // namespace engine::physicstest
