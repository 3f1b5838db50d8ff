#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace engine {

class Engine;

struct SceneRecord {
  int handle = -1;
  int buildIndex = -1;
  std::string name;
  std::string path;
  bool loaded = false;
  std::vector<GameObject*> roots;
  // Objects that left this scene while it was still loading (marked kept, or moved under
  // a parent elsewhere): they wake with the scene.
  std::vector<Ref<GameObject>> keptWhileLoading;
};

// Owns every GameObject and scene record and runs the component lifecycle.
// Objects created into a scene whose load has not completed wait, inactive, until
// the load completes; then they all get Awake/OnEnable at once.
class World {
 public:
  static constexpr int DONT_DESTROY_SCENE = 0;

  explicit World(Engine& engine);
  ~World();

  // `pending` objects stay inactive (no Awake) until ActivateTree: loaders use it so that
  // every field and reference is set before any Awake runs.
  GameObject* Create(std::string name, int sceneHandle = -1, bool pending = false);
  void ActivateTree(GameObject* root);
  void Destroy(GameObject* go);
  void Destroy(Component* c);
  void DestroyImmediate(GameObject* go);
  void DestroyImmediate(Component* c);
  void FlushDestroys();
  void DestroyAll();
  void MarkDontDestroyOnLoad(GameObject* go);

  // Lifecycle plumbing called by GameObject and Component.
  void OnAttached(Component* c);
  void RefreshActive(GameObject* go);
  void RefreshComponent(Component* c);
  void RunPendingStarts();
  void RunFixedUpdate() { RunList(0); }
  void RunUpdate() { RunList(1); }
  void RunLateUpdate() { RunList(2); }
  // Forwards an application report to every active component.
  void Broadcast(const std::function<void(Component&)>& fn);

  // Scenes.
  int CreateScene(std::string name, int buildIndex, std::string path, bool loaded);
  SceneRecord* GetScene(int handle);
  const SceneRecord* GetScene(int handle) const;
  // Scenes in load order, the kept-objects scene excluded.
  const std::vector<int>& sceneOrder() const { return sceneOrder_; }
  int activeScene() const { return activeScene_; }
  void SetActiveScene(int handle) { activeScene_ = handle; }
  // Where objects created without a scene go: the active scene, or the scene a
  // builder is filling while it runs.
  int defaultScene() const { return creationScene_ >= 0 ? creationScene_ : activeScene_; }
  int creationScene() const { return creationScene_; }
  void SetCreationScene(int handle) { creationScene_ = handle; }
  void CompleteSceneLoad(int handle);
  void UnloadScene(int handle);
  // Destroys the scene's objects, then calls `report` while the scene still reads its
  // name and build index (as not loaded), then forgets the scene.
  void UnloadScene(int handle, const std::function<void(Scene)>& report);
  // Destroys the scene's objects one leaf at a time until the engine's work clock reads
  // `deadline` (at least a few per call, so that an unload always gets on); true once
  // none is left. The scene itself stays, loaded, for UnloadScene to finish.
  bool DestroySceneObjectsUntil(int handle, double deadline);
  void OnParentChanged(GameObject* go);

  // Queries over loaded scenes and the kept objects.
  void ForEachObject(const std::function<void(GameObject&)>& fn, bool includeInactive) const;
  template <typename T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    ForEachObject(
        [&](GameObject& g) {
          for (T* t : g.GetComponents<T>()) out.push_back(t);
        },
        includeInactive);
    return out;
  }
  template <typename T>
  T* FindObjectOfType(bool includeInactive = false) const {
    auto all = FindObjectsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
  }
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  // Active object by name, or by path "root/child".
  GameObject* Find(std::string_view nameOrPath) const;
  std::size_t objectCount() const { return objects_.size(); }

 private:
  void RunList(int which);
  void AddToLists(Component* c);
  void RemoveFromLists(Component* c);
  void Compact(int which);
  void ApplyActive(GameObject* go, bool parentActive);
  void DestroyTree(GameObject* go);
  void CallOnDestroy(GameObject* go);
  void ReleaseComponent(Component* c);
  void Visit(GameObject* go, const std::function<void(GameObject&)>& fn, bool includeInactive) const;

  Engine& engine_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> lists_[3];
  bool listDirty_[3] = {false, false, false};
  std::vector<Ref<Component>> startQueue_;
  std::vector<Ref<GameObject>> destroyObjects_;
  std::vector<Ref<Component>> destroyComponents_;
  std::map<int, SceneRecord> scenes_;
  std::vector<int> sceneOrder_;
  int activeScene_ = -1;
  int creationScene_ = -1;
  int nextSceneHandle_ = 1;
};

}  // namespace engine
