#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/application.h"
#include "platform/core/component_registry.h"
#include "platform/core/invoke_scheduler.h"
#include "platform/core/layers.h"
#include "platform/core/main_thread_queue.h"
#include "platform/core/routine_scheduler.h"
#include "platform/core/scene_manager.h"
#include "platform/core/screen_activity.h"
#include "platform/core/template_library.h"
#include "platform/core/time.h"
#include "platform/core/work_clock.h"
#include "platform/core/world.h"
#include "platform/core/engine_system.h"

namespace engine {

// Few users start work on other threads: they include worker_pool.h themselves.
class WorkerPool;

struct EngineOptions {
  std::string assetDir = TARMAC_ASSET_DIR;
  int workerThreads = 2;
  // Reads assets/layers.json and assets/scenes/build.json when present.
  bool loadProjectSettings = true;
};

// The engine context: one per running game (tests make one each). Everything the
// platform offers is reached from here; components reach it through engine().
class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine of this process; the game's static lookups (managers) go through it.
  static Engine& Current();
  static Engine* CurrentOrNull();
  // Numbers the engines of this process from 1: static per-run state of the game (the
  // managers' lookups) starts afresh when a new engine runs, as it does in tests.
  std::uint64_t runId() const { return runId_; }

  Time& time() { return time_; }
  World& world() { return world_; }
  SceneManager& scenes() { return scenes_; }
  RoutineScheduler& routines() { return routines_; }
  InvokeScheduler& invokes() { return invokes_; }
  MainThreadQueue& mainThread() { return mainThread_; }
  WorkerPool& workers() { return *workers_; }
  Application& app() { return app_; }
  ComponentRegistry& registry() { return registry_; }
  Layers& layers() { return layers_; }
  TemplateLibrary& templates() { return templates_; }
  // What changed on screen and what is due, for a run that draws only when needed.
  ScreenActivity& activity() { return activity_; }
  // What the per-frame work budgets read: the wall clock, or counted work in fixed-step runs.
  WorkClock& workClock() { return workClock_; }
  const std::string& assetDir() const { return options_.assetDir; }
  std::string AssetPath(const std::string& relative) const { return options_.assetDir + "/" + relative; }

  GameObject* CreateGameObject(std::string name = "GameObject") { return world_.Create(std::move(name)); }
  // Copies a template into the active scene (or under `parent`) at a world placement.
  GameObject* Instantiate(const TemplateRef& t, Vec3 position, Quat rotation, Transform* parent = nullptr);
  GameObject* Instantiate(const TemplateRef& t, Transform* parent = nullptr);
  void Destroy(GameObject* go) { world_.Destroy(go); }
  void Destroy(Component* c) { world_.Destroy(c); }
  void DestroyImmediate(GameObject* go) { world_.DestroyImmediate(go); }
  void DestroyImmediate(Component* c) { world_.DestroyImmediate(c); }
  void DontDestroyOnLoad(GameObject* go) { world_.MarkDontDestroyOnLoad(go); }

  template <typename T>
  T* FindObjectOfType(bool includeInactive = false) { return world_.FindObjectOfType<T>(includeInactive); }
  template <typename T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) { return world_.FindObjectsOfType<T>(includeInactive); }
  GameObject* FindWithTag(std::string_view tag) { return world_.FindWithTag(tag); }
  GameObject* Find(std::string_view nameOrPath) { return world_.Find(nameOrPath); }

  template <typename S>
  S* AddSystem(std::unique_ptr<S> s) {
    S* raw = s.get();
    systems_.push_back(std::move(s));
    SortSystems();
    return raw;
  }
  template <typename S>
  S* GetSystem() const {
    for (auto& s : systems_)
      if (auto* t = dynamic_cast<S*>(s.get())) return t;
    return nullptr;
  }

  // Runs one frame that took `realDeltaSeconds` of real time (docs/frame_order.md).
  void Tick(double realDeltaSeconds);
  // On: a frame in which nothing on screen changed (ScreenActivity) is not drawn; the
  // picture of the last drawn frame stays. Off (the default): every frame is drawn.
  void SetSkipUnchangedFrames(bool skip) { skipUnchangedFrames_ = skip; }
  bool skipsUnchangedFrames() const { return skipUnchangedFrames_; }
  // Whether the last Tick drew (systems' OnRender ran).
  bool drewLastFrame() const { return drewLastFrame_; }
  // Quits: every object is destroyed (managers last) and systems are shut down.
  void Shutdown();
  bool isShutDown() const { return shutDown_; }

 private:
  void SortSystems();
  void UpdateTime(double realDelta);
  void ReportDueWork();

  EngineOptions options_;
  Time time_;
  Application app_;
  Layers layers_;
  ComponentRegistry registry_;
  TemplateLibrary templates_;
  MainThreadQueue mainThread_;
  std::unique_ptr<WorkerPool> workers_;
  RoutineScheduler routines_;
  InvokeScheduler invokes_;
  World world_;
  SceneManager scenes_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  ScreenActivity activity_;
  WorkClock workClock_;
  bool skipUnchangedFrames_ = false;
  bool drewLastFrame_ = false;
  Engine* previous_ = nullptr;
  std::uint64_t runId_ = 0;
  bool shutDown_ = false;
};

}  // namespace engine
