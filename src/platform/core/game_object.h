/*
 * Holds an object's Transform and owned components and searches those components by C++ type. Each
 * search rests on GetComponent or GetComponents, which test one object's list with dynamic_cast;
 * the child and parent versions follow the Transform links and repeat that test at each object
 * they visit. Adding goes through Attach, which takes ownership and tells World. World is a friend
 * and shares the private flags and indices.
 */
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace engine {

class Engine;
class Scene;

// A named thing in a scene: tag, layer (0-31), active flag, a Transform and components.
// Created through Engine::CreateGameObject or by the scene loader; owned by the engine.
class GameObject : public Object {
 public:
  GameObject(Engine& engine, std::string name);
  ~GameObject() override;

  Engine& engine() const { return *engine_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer);
  // Sets the layer of this object and every descendant.
  void SetLayerRecursively(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Scene scene() const;
  int sceneHandle() const { return sceneHandle_; }
  bool IsDestroyQueued() const { return destroyQueued_; }

  // The raw pointer is taken before the move, so the caller gets a T* while the object owns the
  // component. World has been told of it by the time this returns.
  template <typename T, typename... A>
  T* AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  // Adds a component built elsewhere (the scene loader uses this).
  Component* AddComponent(std::unique_ptr<Component> c) { return Attach(std::move(c)); }

  // The first match in list order wins, and T may be a base class. Components queued for
  // destruction are passed over although they are still in the list.
  template <typename T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyQueued_) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyQueued_) out.push_back(t);
    return out;
  }
  // Depth first, this object before its children. Without includeInactive, an inactive object ends
  // the search of its whole branch.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* c : transform_.children())
      if (T* t = c->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  // Starts at this object itself and climbs to the root. Unlike the child searches, it ignores the
  // active flag.
  template <typename T>
  T* GetComponentInParent() {
    for (Transform* t = &transform_; t; t = t->parent())
      if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
  }
  // The raw list: it can include components queued for destruction, which GetComponent hides.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Called by Transform after a reparent: keeps scene membership of the subtree.
  void OnParentChanged();

 private:
  friend class World;
  // One vector is passed down the recursion, so a parent's components come before those of its
  // children.
  template <typename T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) {
    if (!includeInactive && !activeInHierarchy()) return;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Transform* c : transform_.children()) c->gameObject()->CollectInChildren(out, includeInactive);
  }
  Component* Attach(std::unique_ptr<Component> c);

  Engine* engine_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool destroyQueued_ = false;
  bool pendingActivation_ = false;  // created into a scene whose load has not completed
  // Read but not written by this class; until World sets it, the child searches treat the object
  // as inactive.
  bool activeInHierarchy_ = false;
  bool dying_ = false;
  int sceneHandle_ = -1;
  int storageIndex_ = -1;
  Transform transform_;
  // Declared after transform_ and so destroyed before it: component destructors run while the
  // Transform still exists.
  std::vector<std::unique_ptr<Component>> components_;
};

// Defined here because the body needs the complete GameObject type. Gives null when the component
// has no object.
template <typename T>
T* Component::GetComponent() const {
  return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}

}  // namespace engine
