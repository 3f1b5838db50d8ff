/*
 * Keeps game objects alive, groups them into scenes and takes their components through awake,
 * enable, start, frame hooks, disable and destroy. ApplyActive works out whether an object is
 * active and hands its components to RefreshComponent, which queues a first Start or puts a
 * started component into the per-frame lists. Destroy only queues; FlushDestroys carries it out.
 * Hooks may destroy, create or reparent objects, hence the handles, Refs and copied lists around
 * hook calls. An object's scene handle and the roots lists of the scene records have to change
 * together.
 */
#include "platform/core/world.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace engine {

World::World(Engine& engine) : engine_(engine) {
  SceneRecord kept;
  kept.handle = DONT_DESTROY_SCENE;
  kept.name = "DontDestroyOnLoad";
  kept.loaded = true;
  // The kept scene is put into the map by hand, not through CreateScene, so it has no place in
  // sceneOrder_; DestroyAll and ForEachObject append its handle themselves.
  scenes_[DONT_DESTROY_SCENE] = kept;
  // Objects made before any scene load (tests, tools) live in an untitled scene.
  activeScene_ = CreateScene("Untitled", -1, "", true);
}

World::~World() { DestroyAll(); }

// ---- objects ----

GameObject* World::Create(std::string name, int sceneHandle, bool pending) {
  if (sceneHandle < 0 || !scenes_.count(sceneHandle)) sceneHandle = defaultScene();
  auto go = std::make_unique<GameObject>(engine_, std::move(name));
  GameObject* raw = go.get();
  raw->storageIndex_ = static_cast<int>(objects_.size());
  raw->sceneHandle_ = sceneHandle;
  objects_.push_back(std::move(go));
  SceneRecord* rec = GetScene(sceneHandle);
  if (rec) {
    rec->roots.push_back(raw);
    // An object put into a scene that is still loading waits for CompleteSceneLoad; `pending`
    // makes it wait in a loaded scene too, until ActivateTree.
    raw->pendingActivation_ = !rec->loaded;
  }
  if (pending) raw->pendingActivation_ = true;
  raw->activeInHierarchy_ = raw->activeSelf_ && !raw->pendingActivation_;
  return raw;
}

void World::OnAttached(Component* c) {
  GameObject* go = c->gameObject_;
  if (go->activeInHierarchy_ && !c->awoken_) {
    ObjectHandle h = c->handle();
    // Set before the call, so that a refresh started from inside Awake does not run Awake a second
    // time. On an inactive object Awake is left to ApplyActive.
    c->awoken_ = true;
    c->Awake();
    if (!ObjectTable::Resolve(h)) return;  // it destroyed itself
  }
  RefreshComponent(c);
}

void World::RefreshActive(GameObject* go) {
  Transform* p = go->transform_.parent();
  ApplyActive(go, p ? p->gameObject()->activeInHierarchy_ : true);
}

void World::ApplyActive(GameObject* go, bool parentActive) {
  bool now = parentActive && go->activeSelf_ && !go->pendingActivation_ && !go->dying_;
  bool changed = now != go->activeInHierarchy_;
  go->activeInHierarchy_ = now;
  if (changed || now) {
    const ObjectHandle self = go->handle();
    // Index loop: Awake/OnEnable may add components to this object. They may also
    // destroy components at once; then the walk starts over (Awake runs once per
    // component and RefreshComponent does nothing twice, so a restart is harmless).
    for (size_t i = 0; i < go->components_.size(); ++i) {
      Component* c = go->components_[i].get();
      if (now && !c->awoken_) {
        c->awoken_ = true;
        c->Awake();
        if (!ObjectTable::Resolve(self)) return;
      }
      // c may be gone after Awake, so its address is only compared with the slot, not followed,
      // until it is found there again.
      if (i < go->components_.size() && go->components_[i].get() == c) RefreshComponent(c);
      if (!ObjectTable::Resolve(self)) return;
      // The largest size_t wraps to 0 at ++i. With components A, B, C, if B removes itself, slot 1
      // holds C, the test fails and the walk begins again at A.
      if (i >= go->components_.size() || go->components_[i].get() != c) i = static_cast<size_t>(-1);
    }
  }
  if (!changed) return;
  // Weak copy: OnEnable/OnDisable may reparent or destroy children.
  std::vector<Ref<GameObject>> children;
  children.reserve(go->transform_.children().size());
  for (Transform* t : go->transform_.children()) children.emplace_back(t->gameObject());
  for (auto& child : children)
    if (GameObject* g = child.Get()) ApplyActive(g, now);
}

// active_ holds the state the component was last told, so repeated calls do nothing. It is written
// before the hook, so a nested refresh from inside the hook compares with the new state.
void World::RefreshComponent(Component* c) {
  GameObject* go = c->gameObject_;
  bool should = go->activeInHierarchy_ && c->enabled_ && c->awoken_;
  if (should == c->active_) return;
  c->active_ = should;
  engine_.activity().Changed();  // something appears or goes
  if (should) {
    ObjectHandle h = c->handle();
    c->OnEnable();
    if (!ObjectTable::Resolve(h) || !c->active_) return;  // destroyed or disabled from OnEnable
    if (!c->started_) {
      if (!c->startQueued_) {
        c->startQueued_ = true;
        startQueue_.push_back(c);
      }
    } else {
      AddToLists(c);
    }
  } else {
    // Out of the lists before OnDisable, since c may not exist afterwards; the handles taken next
    // tell whether it and its object still do.
    RemoveFromLists(c);
    ObjectHandle h = c->handle(), goh = go->handle();
    c->OnDisable();
    // Routines stop with their object; a disabled component keeps them (as a timer would).
    if (ObjectTable::Resolve(h) && ObjectTable::Resolve(goh) && !go->activeInHierarchy_) engine_.routines().StopAll(c);
  }
}

// Takes the queue in batches. A Start that adds a component fills startQueue_ again and the next
// round serves it; after 64 rounds the rest stays queued for the next call, so an endless chain
// cannot hold up the frame.
void World::RunPendingStarts() {
  // Start may create components; they start in the same pass.
  for (int guard = 0; guard < 64 && !startQueue_.empty(); ++guard) {
    std::vector<Ref<Component>> batch;
    batch.swap(startQueue_);
    for (auto& r : batch) {
      Component* c = r.Get();
      if (!c) continue;
      // Cleared before the test: a component that was disabled while it waited is skipped here,
      // and its next enabling can queue it again.
      c->startQueued_ = false;
      if (!c->active_ || c->started_) continue;
      ObjectHandle h = c->handle();
      // Set before Start: if Start turns the component off and on, RefreshComponent takes it
      // straight to the lists, and the AddToLists below finds it already there.
      c->started_ = true;
      engine_.activity().Changed();  // a first frame of its own
      c->Start();
      if (ObjectTable::Resolve(h) && c->active_) AddToLists(c);
    }
  }
}

// The order of the bits has to match lists_ and the `which` of RunList: 0 fixed, 1 update, 2 late.
// A negative listIndex_ means not listed, so a second call adds nothing.
void World::AddToLists(Component* c) {
  static constexpr unsigned bits[3] = {Component::WANTS_FIXED, Component::WANTS_UPDATE, Component::WANTS_LATE};
  for (int k = 0; k < 3; ++k) {
    if ((c->wants_ & bits[k]) && c->listIndex_[k] < 0) {
      c->listIndex_[k] = static_cast<int>(lists_[k].size());
      lists_[k].push_back(c);
    }
  }
}

void World::RemoveFromLists(Component* c) {
  for (int k = 0; k < 3; ++k) {
    if (c->listIndex_[k] >= 0) {
      // The slot is emptied, not erased, because RunList may be walking this list by index;
      // Compact closes the gap later.
      lists_[k][c->listIndex_[k]] = nullptr;
      c->listIndex_[k] = -1;
      listDirty_[k] = true;
    }
  }
}

void World::RunList(int which) {
  static constexpr unsigned bits[3] = {Component::WANTS_FIXED, Component::WANTS_UPDATE, Component::WANTS_LATE};
  auto& list = lists_[which];
  // The length is taken once, so components that join at the end during the pass are first called
  // in the next one.
  size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (!c) continue;
    ObjectHandle h = c->handle();
    switch (which) {
      case 0: c->FixedUpdate(); break;
      case 1: c->Update(); break;
      default: c->LateUpdate(); break;
    }
    // The base hook clears its bit: the component does not override it.
    if (ObjectTable::Resolve(h) && !(c->wants_ & bits[which]) && c->listIndex_[which] >= 0) {
      list[c->listIndex_[which]] = nullptr;
      c->listIndex_[which] = -1;
      listDirty_[which] = true;
    }
  }
  Compact(which);
}

// Moves the live entries forward in their order and renumbers them: [A, null, B] becomes [A, B]
// and B's index goes from 2 to 1.
void World::Compact(int which) {
  if (!listDirty_[which]) return;
  auto& list = lists_[which];
  size_t w = 0;
  for (size_t r = 0; r < list.size(); ++r) {
    if (!list[r]) continue;
    list[w] = list[r];
    list[w]->listIndex_[which] = static_cast<int>(w);
    ++w;
  }
  list.resize(w);
  listDirty_[which] = false;
}

void World::Broadcast(const std::function<void(Component&)>& fn) {
  // Collected before the calls, since fn may create or destroy components. One destroyed on the
  // way is skipped; one only disabled on the way still gets the call.
  std::vector<Ref<Component>> all;
  for (auto& go : objects_)
    for (auto& c : go->components_)
      if (c->active_) all.emplace_back(c.get());
  for (auto& r : all)
    if (Component* c = r.Get()) fn(*c);
}

// ---- destruction ----

void World::Destroy(GameObject* go) {
  if (!go || go->destroyQueued_) return;
  go->destroyQueued_ = true;
  destroyObjects_.emplace_back(go);
}

void World::Destroy(Component* c) {
  if (!c || c->destroyQueued_) return;
  c->destroyQueued_ = true;
  destroyComponents_.emplace_back(c);
}

// Components go before objects. Destroys queued by the hooks get a further round, up to 16; what
// is left then waits for the next call.
void World::FlushDestroys() {
  for (int guard = 0; guard < 16 && (!destroyObjects_.empty() || !destroyComponents_.empty()); ++guard) {
    std::vector<Ref<Component>> comps;
    comps.swap(destroyComponents_);
    for (auto& r : comps)
      if (Component* c = r.Get()) DestroyImmediate(c);
    std::vector<Ref<GameObject>> objs;
    objs.swap(destroyObjects_);
    for (auto& r : objs)
      if (GameObject* g = r.Get()) DestroyImmediate(g);
  }
}

void World::DestroyImmediate(Component* c) {
  if (!c || !c->gameObject_) return;
  GameObject* go = c->gameObject_;
  // Switching enabled_ off makes the refresh send OnDisable to an active component before
  // OnDestroy. A component that has not had Awake gets no OnDestroy.
  c->enabled_ = false;
  RefreshComponent(c);
  if (c->awoken_) c->OnDestroy();
  ReleaseComponent(c);
  auto& v = go->components_;
  auto it = std::find_if(v.begin(), v.end(), [c](auto& p) { return p.get() == c; });
  if (it != v.end()) v.erase(it);
}

// Lists, routines and invokes must let go of the component before it is freed. The start and
// destroy queues hold Refs, which just come up empty.
void World::ReleaseComponent(Component* c) {
  RemoveFromLists(c);
  engine_.routines().StopAll(c);
  engine_.invokes().CancelAll(c);
}

void World::CallOnDestroy(GameObject* go) {
  auto children = go->transform_.children();
  for (Transform* t : children) CallOnDestroy(t->gameObject());
  for (size_t i = 0; i < go->components_.size(); ++i) {
    Component* c = go->components_[i].get();
    if (c->awoken_) c->OnDestroy();
    ReleaseComponent(c);
  }
}

void World::DestroyImmediate(GameObject* go) {
  if (!go || go->dying_) return;
  // Disable the whole subtree first (OnDisable), then OnDestroy children-first.
  go->dying_ = true;
  engine_.activity().Changed();
  // With dying_ set, ApplyActive works out false for this object and so for the objects below it.
  RefreshActive(go);
  CallOnDestroy(go);
  if (go->transform_.parent()) {
    go->transform_.SetParent(nullptr, false);
  }
  // OnParentChanged lists a parentless object among the roots, so the entry is erased after the
  // detaching, not before.
  if (SceneRecord* rec = GetScene(go->sceneHandle_)) std::erase(rec->roots, go);
  DestroyTree(go);
}

// Frees the subtree from the bottom up. dying_ set on each child turns a DestroyImmediate that
// reaches it from now on into a no-op.
void World::DestroyTree(GameObject* go) {
  auto children = go->transform_.children();
  for (Transform* t : children) {
    t->gameObject()->dying_ = true;
    DestroyTree(t->gameObject());
  }
  int idx = go->storageIndex_;
  if (idx < 0 || idx >= static_cast<int>(objects_.size()) || objects_[idx].get() != go) return;
  // Filling the gap with the last object avoids shifting the rest: with five objects and idx 1,
  // the one from slot 4 moves to slot 1 and gets storageIndex_ 1. Slot order is therefore not
  // creation order.
  std::unique_ptr<GameObject> dead = std::move(objects_[idx]);
  if (idx != static_cast<int>(objects_.size()) - 1) {
    objects_[idx] = std::move(objects_.back());
    objects_[idx]->storageIndex_ = idx;
  }
  objects_.pop_back();
  dead->components_.clear();
}

void World::DestroyAll() {
  // Kept objects go last: managers outlive the scenes that use them.
  std::vector<int> order = sceneOrder_;
  order.push_back(DONT_DESTROY_SCENE);
  for (int h : order) {
    SceneRecord* rec = GetScene(h);
    if (!rec) continue;
    // DestroyImmediate erases from rec->roots, so the loop walks a copy.
    auto roots = rec->roots;
    for (GameObject* g : roots) DestroyImmediate(g);
  }
  while (!objects_.empty()) DestroyImmediate(objects_.back().get());
  startQueue_.clear();
  for (auto& l : lists_) l.clear();
}

void World::MarkDontDestroyOnLoad(GameObject* go) {
  if (!go) return;
  // The whole tree is kept, even when go is a child deep inside it, since scenes list only roots.
  GameObject* root = go->transform_.root()->gameObject();
  if (root->sceneHandle_ == DONT_DESTROY_SCENE) return;
  if (SceneRecord* rec = GetScene(root->sceneHandle_)) {
    std::erase(rec->roots, root);
    // Leaving a scene that is still loading: without this it would never be woken.
    if (!rec->loaded) rec->keptWhileLoading.emplace_back(root);
  }
  scenes_[DONT_DESTROY_SCENE].roots.push_back(root);
  std::function<void(GameObject*)> mark = [&](GameObject* g) {
    g->sceneHandle_ = DONT_DESTROY_SCENE;
    for (Transform* t : g->transform_.children()) mark(t->gameObject());
  };
  mark(root);
}

// ---- scenes ----

int World::CreateScene(std::string name, int buildIndex, std::string path, bool loaded) {
  // Handles count up and are not used again, so a Scene held past its unload becomes invalid and
  // cannot name a newer scene.
  int h = nextSceneHandle_++;
  SceneRecord r;
  r.handle = h;
  r.buildIndex = buildIndex;
  r.name = std::move(name);
  r.path = std::move(path);
  r.loaded = loaded;
  scenes_[h] = std::move(r);
  sceneOrder_.push_back(h);
  return h;
}

SceneRecord* World::GetScene(int handle) {
  auto it = scenes_.find(handle);
  return it == scenes_.end() ? nullptr : &it->second;
}
const SceneRecord* World::GetScene(int handle) const {
  auto it = scenes_.find(handle);
  return it == scenes_.end() ? nullptr : &it->second;
}

void World::CompleteSceneLoad(int handle) {
  SceneRecord* rec = GetScene(handle);
  if (!rec || rec->loaded) return;
  // Comes first, because ActivateTree puts the pending flags back on for a scene that is not
  // loaded.
  rec->loaded = true;
  auto roots = rec->roots;
  for (GameObject* g : roots) ActivateTree(g);
  auto kept = std::move(rec->keptWhileLoading);
  for (auto& r : kept) ActivateTree(r.Get());
}

void World::ActivateTree(GameObject* root) {
  if (!root) return;
  std::function<void(GameObject*)> clear = [&](GameObject* g) {
    g->pendingActivation_ = false;
    for (Transform* t : g->transform_.children()) clear(t->gameObject());
  };
  clear(root);
  SceneRecord* rec = GetScene(root->sceneHandle_);
  if (rec && !rec->loaded) {
    // Still part of a scene being loaded: wait for its completion.
    std::function<void(GameObject*)> mark = [&](GameObject* g) {
      g->pendingActivation_ = true;
      for (Transform* t : g->transform_.children()) mark(t->gameObject());
    };
    mark(root);
    return;
  }
  RefreshActive(root);
}

void World::UnloadScene(int handle) { UnloadScene(handle, nullptr); }

void World::UnloadScene(int handle, const std::function<void(Scene)>& report) {
  if (handle == DONT_DESTROY_SCENE) return;
  SceneRecord* rec = GetScene(handle);
  if (!rec) return;
  auto roots = rec->roots;
  for (GameObject* g : roots) DestroyImmediate(g);
  // The record is fetched again, since a hook may have unloaded the scene in the meantime.
  if (SceneRecord* r = GetScene(handle)) r->loaded = false;
  if (report) report(Scene(this, handle));
  scenes_.erase(handle);
  std::erase(sceneOrder_, handle);
  if (creationScene_ == handle) creationScene_ = -1;
  if (activeScene_ == handle) {
    // The next active scene is the first one that has finished loading.
    activeScene_ = -1;
    // With order 1, 2, 3, where 1 is unloaded and 2 is still loading, 3 becomes active. If none
    // has loaded, the first in order is taken; with no scenes it stays -1.
    for (int h : sceneOrder_)
      if (GetScene(h)->loaded) {
        activeScene_ = h;
        break;
      }
    if (activeScene_ < 0 && !sceneOrder_.empty()) activeScene_ = sceneOrder_.front();
  }
}

bool World::DestroySceneObjectsUntil(int handle, double deadline) {
  // Leaves first, from the back of every list: each destruction then only pops the end
  // of its parent's children, and the frame can stop between any two objects.
  constexpr int CHECK_EVERY = 16;
  for (int n = 1;; ++n) {
    SceneRecord* rec = GetScene(handle);
    if (!rec || rec->roots.empty()) return true;
    GameObject* leaf = rec->roots.back();
    while (!leaf->transform_.children().empty()) leaf = leaf->transform_.children().back()->gameObject();
    // An object already on its way out is not ours to finish: the plain unload sorts it.
    if (leaf->dying_) return true;
    DestroyImmediate(leaf);
    WorkClock& clock = engine_.workClock();
    clock.Charge(WorkClock::OBJECT_DESTROYED_S);
    // The clock is compared only after every 16th object, so a deadline already past still lets up
    // to 16 go in this call.
    if (n % CHECK_EVERY == 0 && clock.Now() >= deadline) {
      rec = GetScene(handle);
      return !rec || rec->roots.empty();
    }
  }
}

namespace {
// Loaders create a child as a root and parent it at once: it is the last root, so the
// search starts from the back.
void EraseRoot(std::vector<GameObject*>& roots, GameObject* go) {
  auto it = std::find(roots.rbegin(), roots.rend(), go);
  // base() of a reverse iterator points one element further on, so it is advanced once before: for
  // [A, B, C] and go = C, erase gets the position of C.
  if (it != roots.rend()) roots.erase(std::next(it).base());
}
}  // namespace

void World::OnParentChanged(GameObject* go) {
  Transform* p = go->transform_.parent();
  // go still carries the handle of the scene it came from; a parent decides the new one, and
  // without a parent it stays in the old.
  int newScene = p ? p->gameObject()->sceneHandle_ : go->sceneHandle_;
  if (SceneRecord* rec = GetScene(go->sceneHandle_)) {
    EraseRoot(rec->roots, go);
    // Moved out of a scene still loading into one that is not: wake it with its scene.
    const SceneRecord* to = GetScene(newScene);
    if (!rec->loaded && newScene != go->sceneHandle_ && to && to->loaded && go->pendingActivation_)
      rec->keptWhileLoading.emplace_back(go);
  }
  if (!p) {
    if (SceneRecord* rec = GetScene(newScene)) rec->roots.push_back(go);
  }
  std::function<void(GameObject*)> mark = [&](GameObject* g) {
    g->sceneHandle_ = newScene;
    for (Transform* t : g->transform_.children()) mark(t->gameObject());
  };
  mark(go);
  if (!go->dying_) RefreshActive(go);
}

// ---- queries ----

void World::Visit(GameObject* go, const std::function<void(GameObject&)>& fn, bool includeInactive) const {
  if (!includeInactive && !go->activeInHierarchy_) return;
  if (go->dying_) return;
  fn(*go);
  for (Transform* t : go->transform_.children()) Visit(t->gameObject(), fn, includeInactive);
}

// Scenes come in load order with the kept objects last, so the single-result searches return the
// earliest match in that order.
void World::ForEachObject(const std::function<void(GameObject&)>& fn, bool includeInactive) const {
  std::vector<int> order = sceneOrder_;
  order.push_back(DONT_DESTROY_SCENE);
  for (int h : order) {
    const SceneRecord* rec = GetScene(h);
    if (!rec || !rec->loaded) continue;
    auto roots = rec->roots;
    for (GameObject* g : roots) Visit(g, fn, includeInactive);
  }
}

GameObject* World::FindWithTag(std::string_view tag) const {
  GameObject* found = nullptr;
  ForEachObject(
      [&](GameObject& g) {
        // The walk cannot be stopped early, so the test on found keeps the first match.
        if (!found && g.tag() == tag) found = &g;
      },
      false);
  return found;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  ForEachObject(
      [&](GameObject& g) {
        if (g.tag() == tag) out.push_back(&g);
      },
      false);
  return out;
}

GameObject* World::Find(std::string_view nameOrPath) const {
  auto slash = nameOrPath.find('/');
  GameObject* found = nullptr;
  if (slash == std::string_view::npos) {
    ForEachObject(
        [&](GameObject& g) {
          if (!found && g.name() == nameOrPath) found = &g;
        },
        false);
    return found;
  }
  std::string_view rootName = nameOrPath.substr(0, slash);
  ForEachObject(
      [&](GameObject& g) {
        // "menu/panel/ok" is split into "menu" and "panel/ok"; only a root can match the first
        // part. If its child is missing or inactive, the next root of that name is tried.
        if (found || g.transform().parent() || g.name() != rootName) return;
        if (Transform* t = g.transform().Find(nameOrPath.substr(slash + 1)))
          if (t->gameObject()->activeInHierarchy()) found = t->gameObject();
      },
      false);
  return found;
}

// ---- Scene value type ----

bool Scene::IsValid() const { return world_ && world_->GetScene(handle_) != nullptr; }
// A Scene is looked up by handle at each call, so after the unload the getters answer false, -1 or
// empty. In the report callback of UnloadScene the name can still be read while isLoaded is
// already false.
bool Scene::isLoaded() const {
  auto* r = world_ ? world_->GetScene(handle_) : nullptr;
  return r && r->loaded;
}
int Scene::buildIndex() const {
  auto* r = world_ ? world_->GetScene(handle_) : nullptr;
  return r ? r->buildIndex : -1;
}
std::string Scene::name() const {
  auto* r = world_ ? world_->GetScene(handle_) : nullptr;
  return r ? r->name : std::string();
}
std::string Scene::path() const {
  auto* r = world_ ? world_->GetScene(handle_) : nullptr;
  return r ? r->path : std::string();
}
std::vector<GameObject*> Scene::GetRootGameObjects() const {
  auto* r = world_ ? world_->GetScene(handle_) : nullptr;
  return r ? r->roots : std::vector<GameObject*>{};
}

}  // namespace engine
