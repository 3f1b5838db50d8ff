#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/object.h"

namespace engine {

class Engine;
class GameObject;
class Transform;
class Collider;
struct Collision;
class Routine;
class RoutineHandle;

// Base of every behaviour attached to a GameObject.
//
// Lifecycle (see docs/frame_order.md): Awake when the object first becomes active,
// OnEnable/OnDisable whenever the component becomes active-and-enabled or stops being,
// Start once before its first FixedUpdate/Update, OnDestroy when it is destroyed.
// Only components that override a per-frame hook are visited for it: the base
// version removes the component from that hook's list the first time it runs.
class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform& transform() const;
  Engine& engine() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const { return active_; }
  bool started() const { return started_; }

  template <typename T>
  T* GetComponent() const;

  // The registered type name ("Rigidbody", "Manager_Drive"); empty for unregistered types.
  std::string TypeName() const;

  // Lifecycle hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() { wants_ &= ~WANTS_FIXED; }
  virtual void Update() { wants_ &= ~WANTS_UPDATE; }
  virtual void LateUpdate() { wants_ &= ~WANTS_LATE; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Physics reports, handed out after the physics step.
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}

  // Application reports.
  virtual void OnApplicationFocus(bool /*hasFocus*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

  // Routines run across frames; their first step runs at once. They stop when the
  // component is destroyed or its object is deactivated.
  RoutineHandle StartRoutine(Routine routine, std::string name = {});
  void StopRoutine(std::string_view name);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();

  // Delayed and repeating calls by name, in game time (they wait while time scale is 0).
  void Invoke(std::string name, float delaySeconds, std::function<void()> fn);
  void InvokeRepeating(std::string name, float delaySeconds, float repeatSeconds, std::function<void()> fn);
  void CancelInvoke(std::string_view name);
  void CancelInvoke();
  bool IsInvoking(std::string_view name) const;

 private:
  friend class World;
  friend class GameObject;
  static constexpr unsigned WANTS_FIXED = 1, WANTS_UPDATE = 2, WANTS_LATE = 4;

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool active_ = false;     // OnEnable has run and OnDisable has not
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyQueued_ = false;
  unsigned wants_ = WANTS_FIXED | WANTS_UPDATE | WANTS_LATE;
  int listIndex_[3] = {-1, -1, -1};
};

}  // namespace engine

// GameObject needs the complete Component; Component::GetComponent is defined there.
#include "platform/core/game_object.h"
