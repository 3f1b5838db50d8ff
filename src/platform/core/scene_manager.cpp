#include "platform/core/scene_manager.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_instantiator.h"
#include "platform/core/worker_pool.h"

namespace engine {

SceneManager::SceneManager(Engine& engine) : engine_(engine) {}
SceneManager::~SceneManager() = default;

bool SceneManager::LoadBuildList(const std::string& assetPath) {
  std::string err;
  auto doc = engine_.templates().Read(assetPath, &err);
  if (!doc) {
    Log::Error("Scene list " + assetPath + ": " + err);
    return false;
  }
  auto it = doc->find("scenes");
  if (it == doc->end() || !it->is_array()) {
    Log::Error("Scene list " + assetPath + ": no \"scenes\" array");
    return false;
  }
  std::vector<std::string> paths;
  for (auto& s : *it) {
    if (s.is_string()) paths.push_back(s.get<std::string>());
    else {
      Log::Error("Scene list " + assetPath + ": entry is not a path");
      paths.emplace_back();
    }
  }
  buildList_ = std::move(paths);
  return true;
}

void SceneManager::SetBuildList(std::vector<std::string> scenePaths) { buildList_ = std::move(scenePaths); }

std::string SceneManager::ScenePathByBuildIndex(int index) const {
  return ValidIndex(index) ? buildList_[index] : std::string();
}

void SceneManager::RegisterBuilder(const std::string& path, SceneBuilder builder) { builders_[path] = std::move(builder); }

std::string SceneManager::SceneName(const std::string& path) const {
  auto slash = path.find_last_of('/');
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  auto dot = base.find_last_of('.');
  return dot == std::string::npos ? base : base.substr(0, dot);
}

std::shared_ptr<SceneManager::Job> SceneManager::NewJob(int buildIndex, LoadSceneMode mode) {
  if (!ValidIndex(buildIndex) || buildList_[buildIndex].empty()) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded because it is not in the scene list");
    return nullptr;
  }
  auto job = std::make_shared<Job>();
  job->buildIndex = buildIndex;
  job->mode = mode;
  job->path = buildList_[buildIndex];
  job->op = std::make_shared<AsyncOperation>();
  job->op->SetBuildIndex(buildIndex);
  // The world it replaces goes down behind a held picture: its budgets have the frame.
  if (mode == LoadSceneMode::Single) engine_.workClock().SetInPlay(false);
  return job;
}

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
  if (auto job = NewJob(buildIndex, mode)) plain_.push_back(std::move(job));
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
  auto job = NewJob(buildIndex, mode);
  if (!job) return nullptr;
  StartRead(job);
  jobs_.push_back(job);
  return job->op;
}

void SceneManager::StartRead(const std::shared_ptr<Job>& job) {
  if (builders_.count(job->path)) {
    job->readDone = true;
    return;
  }
  std::weak_ptr<Job> weak = job;
  Engine* engine = &engine_;
  std::string path = job->path;
  // Read and parse off the main thread; the result comes back through the queue.
  engine_.workers().Submit([engine, weak, path] {
    std::string err;
    auto doc = engine->templates().Read(path, &err);
    int count = doc ? SceneInstantiator::CountObjects(*doc) : 0;
    engine->mainThread().Post([weak, doc, err, count] {
      if (auto j = weak.lock()) {
        j->doc = doc;
        j->readError = err;
        j->objectCount = count;
        j->readDone = true;
      }
    });
  });
}

bool SceneManager::Advance(Job& job, double budget, Deadline deadline) {
  if (!job.readDone) return false;
  if (job.sceneHandle < 0) {
    job.sceneHandle = engine_.world().CreateScene(SceneName(job.path), job.buildIndex, job.path, false);
    if (auto b = builders_.find(job.path); b != builders_.end()) {
      // Objects the builder creates without naming a scene belong to the scene it builds.
      int previous = engine_.world().creationScene();
      engine_.world().SetCreationScene(job.sceneHandle);
      b->second(engine_, Scene(&engine_.world(), job.sceneHandle));
      engine_.world().SetCreationScene(previous);
      job.created = true;
    } else {
      if (!job.doc) Log::Error("Scene " + job.path + ": " + job.readError);
      job.inst = std::make_unique<SceneInstantiator>(engine_, job.doc, job.path, job.sceneHandle, nullptr,
                                                     job.objectCount);
    }
  }
  if (!job.created) {
    bool done = job.inst->Step(budget);
    job.op->SetProgress(0.9f * job.inst->progress());
    if (!done) return false;
    job.created = true;
    // Waking a whole scene is the heaviest single step of a load: it gets a frame of its own.
    if (budget > 0) return false;
  }
  if (job.mode == LoadSceneMode::Single && !RetireReplacedScenes(job, deadline)) {
    job.retiring = true;
    return false;
  }
  job.retiring = false;
  Finish(job);
  return true;
}

bool SceneManager::ReplacingScenes() const {
  for (const auto& j : jobs_)
    if (j->retiring) return true;
  for (const auto& j : plain_)
    if (j->retiring) return true;
  return false;
}

bool SceneManager::Replaces(const Job& job, int sceneHandle) const {
  // A scene that is still loading belongs to its own load, which goes on.
  const SceneRecord* rec = engine_.world().GetScene(sceneHandle);
  return sceneHandle != job.sceneHandle && rec && rec->loaded;
}

bool SceneManager::HasObjectsToRetire(const Job& job) const {
  const World& w = engine_.world();
  for (int h : w.sceneOrder())
    if (Replaces(job, h) && !w.GetScene(h)->roots.empty()) return true;
  return false;
}

bool SceneManager::RetireReplacedScenes(const Job& job, Deadline deadline) {
  // The whole game world is thousands of objects: in the order the scenes were loaded,
  // each from its leaves, over as many frames as it takes. The new scene's objects wait,
  // asleep, so nothing of it runs before the last old object has had its OnDestroy.
  World& w = engine_.world();
  const std::vector<int> old = w.sceneOrder();
  for (int h : old) {
    if (!Replaces(job, h)) continue;
    if (budget_ > 0) {
      const double start = engine_.workClock().Now();
      const bool hadObjects = !w.GetScene(h)->roots.empty();
      if (!w.DestroySceneObjectsUntil(h, deadline)) return false;
      // Its last objects took half the budget: the emptied scene goes, and the new one
      // wakes, in the next frame (the picture is still held), not on top of them.
      if (hadObjects && engine_.workClock().Now() - start > budget_ / 2) return false;
    }
    w.UnloadScene(h, [this](Scene s) { sceneUnloaded.Raise(s); });
    DropHolds(h);
  }
  return true;
}

void SceneManager::Finish(Job& job) {
  World& w = engine_.world();
  Scene scene(&w, job.sceneHandle);
  if (job.mode == LoadSceneMode::Single || w.activeScene() < 0) w.SetActiveScene(job.sceneHandle);
  w.CompleteSceneLoad(job.sceneHandle);
  sceneLoaded.Raise(scene, job.mode);
  if (holds_.count(job.sceneHandle))
    heldOps_[job.sceneHandle] = job.op;
  else
    job.op->Complete();
  ReleaseDocument(job);
  ReturnFreedMemory();
}

void SceneManager::ReleaseDocument(Job& job) {
  job.inst.reset();
  if (!job.doc) return;
  // Freeing a parsed scene of thousands of objects costs milliseconds (and leaves the
  // allocator to tidy up in the next frame): the worker that parsed it frees it.
  std::shared_ptr<const nlohmann::json> doc = std::move(job.doc);
  engine_.workers().Submit([doc = std::move(doc)]() mutable { doc.reset(); });
}

void SceneManager::EndOfFrame() {
  const double deadline = engine_.workClock().Now() + budget_;
  // Plain loads: created at once, in the order asked; a single-mode one waits until the
  // scenes it replaces are gone, and the loads asked after it wait with it.
  std::vector<std::shared_ptr<Job>> plain;
  plain.swap(plain_);
  for (size_t i = 0; i < plain.size(); ++i) {
    Job& job = *plain[i];
    // A single-mode load in a world too big to take down within one frame's budget goes
    // over frames anyway: it starts in the next frame, not on top of the one that asked
    // (a whole game frame already), reading its document there too.
    if (budget_ > 0 && job.mode == LoadSceneMode::Single && !job.waited &&
        double(engine_.world().objectCount()) * WorkClock::OBJECT_DESTROYED_S > budget_ && HasObjectsToRetire(job)) {
      job.waited = true;
      plain_.insert(plain_.begin(), plain.begin() + std::ptrdiff_t(i), plain.end());
      break;
    }
    if (!job.readDone) {
      std::string err;
      if (!builders_.count(job.path)) {
        job.doc = engine_.templates().Read(job.path, &err);
        job.readError = err;
      }
      job.readDone = true;
    }
    if (Advance(job, 0, deadline)) continue;
    // Asked for while this frame's loads ran (a scene's Awake loading another): after these.
    plain_.insert(plain_.begin(), plain.begin() + std::ptrdiff_t(i), plain.end());
    break;
  }
  // Asynchronous loads: one at a time, in the order started, within the frame budget
  // (the smaller one while the game is played, which also draws this frame).
  const double streamBudget = engine_.workClock().Budget(budget_);
  const double streamDeadline = std::min(deadline, engine_.workClock().Now() + streamBudget);
  while (!jobs_.empty()) {
    auto job = jobs_.front();
    if (!Advance(*job, streamBudget, streamDeadline)) break;
    jobs_.pop_front();
    break;  // at most one completion per frame keeps the frame short
  }
  // Asynchronous unloads: a whole zone is thousands of objects, so they go within what
  // is left of the frame budget, in the order asked; the scene reads as loaded until
  // its last object is gone.
  while (!unloads_.empty()) {
    const Unload u = unloads_.front();
    World& w = engine_.world();
    if (budget_ > 0 && !w.DestroySceneObjectsUntil(u.sceneHandle, streamDeadline)) break;
    w.UnloadScene(u.sceneHandle, [this](Scene s) { sceneUnloaded.Raise(s); });
    DropHolds(u.sceneHandle);
    // An OnDestroy may have asked for more unloads meanwhile: drop just this one.
    std::erase_if(unloads_, [&](const Unload& x) { return x.sceneHandle == u.sceneHandle; });
    u.op->Complete();
    ReturnFreedMemory();
  }
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(int buildIndex) {
  return UnloadSceneAsync(GetSceneByBuildIndex(buildIndex));
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene scene) {
  if (!scene.isLoaded()) return nullptr;
  for (auto& u : unloads_)
    if (u.sceneHandle == scene.handle()) return u.op;
  auto op = std::make_shared<AsyncOperation>();
  op->SetBuildIndex(scene.buildIndex());
  unloads_.push_back({scene.handle(), op});
  return op;
}

Scene SceneManager::GetActiveScene() const { return Scene(&engine_.world(), engine_.world().activeScene()); }

bool SceneManager::SetActiveScene(Scene scene) {
  if (!scene.isLoaded()) return false;
  engine_.world().SetActiveScene(scene.handle());
  return true;
}

int SceneManager::sceneCount() const { return static_cast<int>(engine_.world().sceneOrder().size()); }

Scene SceneManager::GetSceneAt(int i) const {
  auto& order = engine_.world().sceneOrder();
  if (i < 0 || i >= static_cast<int>(order.size())) return {};
  return Scene(&engine_.world(), order[i]);
}

Scene SceneManager::GetSceneByBuildIndex(int buildIndex) const {
  if (buildIndex < 0) return {};  // scenes made outside the build list have no index
  for (int h : engine_.world().sceneOrder()) {
    const SceneRecord* r = engine_.world().GetScene(h);
    if (r && r->loaded && r->buildIndex == buildIndex) return Scene(&engine_.world(), h);
  }
  return {};
}

Scene SceneManager::GetSceneByName(const std::string& name) const {
  for (int h : engine_.world().sceneOrder()) {
    const SceneRecord* r = engine_.world().GetScene(h);
    if (r && r->loaded && r->name == name) return Scene(&engine_.world(), h);
  }
  return {};
}

void SceneManager::HoldLoad(int sceneHandle) { ++holds_[sceneHandle]; }

void SceneManager::ReleaseLoad(int sceneHandle) {
  auto it = holds_.find(sceneHandle);
  if (it == holds_.end() || --it->second > 0) return;
  holds_.erase(it);
  if (auto op = heldOps_.find(sceneHandle); op != heldOps_.end()) {
    auto handle = op->second;
    heldOps_.erase(op);
    handle->Complete();
    ReturnFreedMemory();
  }
}

void SceneManager::ReturnFreedMemory() {
#if defined(__GLIBC__)
  // A load or unload frees what its workers built the content in (a zone's vertex data
  // once it sits in GL buffers, its parsed document); the C library keeps those blocks
  // in the workers' heaps and the pages stay with the game. Handing them back takes
  // milliseconds of walking the heaps, so a worker does it, once for any number of loads.
  if (trimQueued_->exchange(true)) return;
  engine_.workers().Submit([queued = trimQueued_] {
    queued->store(false);
    malloc_trim(0);
  });
#endif
}

void SceneManager::DropHolds(int sceneHandle) {
  holds_.erase(sceneHandle);
  if (auto op = heldOps_.find(sceneHandle); op != heldOps_.end()) {
    auto handle = op->second;
    heldOps_.erase(op);
    handle->Complete();
  }
}

}  // namespace engine
