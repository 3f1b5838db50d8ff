#include "platform/core/engine.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>

#include "platform/core/freed_memory.h"
#include "platform/core/log.h"
#include "platform/core/scene_instantiator.h"
#include "platform/core/worker_pool.h"

namespace engine {

namespace {
Engine* g_current = nullptr;
std::atomic<std::uint64_t> g_runs{0};
}

Engine& Engine::Current() {
  if (!g_current) {
    std::fprintf(stderr, "engine: no engine is running\n");
    std::abort();
  }
  return *g_current;
}

Engine* Engine::CurrentOrNull() { return g_current; }

Engine::Engine(EngineOptions options)
    : options_(std::move(options)),
      templates_(options_.assetDir),
      workers_(std::make_unique<WorkerPool>(options_.workerThreads)),
      world_(*this),
      scenes_(*this) {
  runId_ = ++g_runs;
  previous_ = g_current;
  g_current = this;
  // The backend raises focus and pause on the application; every component hears them.
  app_.focusChanged.Add([this](bool f) { world_.Broadcast([f](Component& c) { c.OnApplicationFocus(f); }); }, this);
  app_.pauseChanged.Add([this](bool p) { world_.Broadcast([p](Component& c) { c.OnApplicationPause(p); }); }, this);
  app_.lowMemory.Add([this] {
    for (auto& s : systems_) s->OnLowMemory();
    // What they let go goes back to the system now, not at some later reuse.
    FreedMemory::NoteRelease();
    FreedMemory::ReturnToSystemIfWorthIt();
  }, this);
  if (options_.loadProjectSettings) {
    namespace fs = std::filesystem;
    if (fs::exists(AssetPath("layers.json"))) layers_.LoadFromFile(AssetPath("layers.json"));
    if (fs::exists(AssetPath("scenes/build.json"))) scenes_.LoadBuildList("scenes/build.json");
  }
}

Engine::~Engine() {
  Shutdown();
  workers_.reset();  // join before the queues they post to go away
  if (g_current == this) g_current = previous_;
}

void Engine::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  app_.SetQuitting();
  world_.Broadcast([](Component& c) { c.OnApplicationQuit(); });
  workers_->WaitIdle();
  world_.DestroyAll();
  routines_.StopEverything();
  // Systems go in reverse order of creation: the renderer before the window, etc.
  while (!systems_.empty()) systems_.pop_back();
}

void Engine::SortSystems() {
  std::stable_sort(systems_.begin(), systems_.end(),
                   [](const std::unique_ptr<EngineSystem>& a, const std::unique_ptr<EngineSystem>& b) {
                     return a->order() < b->order();
                   });
}

GameObject* Engine::Instantiate(const TemplateRef& t, Vec3 position, Quat rotation, Transform* parent) {
  if (t.empty()) {
    Log::Error("Instantiate: empty template reference");
    return nullptr;
  }
  std::vector<GameObject*> roots;
  std::string err;
  auto doc = templates_.Get(t.path, &err);
  if (!doc) {
    Log::Error("Cannot instantiate " + t.path + ": " + err);
    return nullptr;
  }
  int scene = parent ? parent->gameObject()->sceneHandle() : world_.defaultScene();
  SceneInstantiator inst(*this, doc, t.path, scene, parent, -1, SceneInstantiator::Source::Template);
  inst.Step(0);
  roots = inst.roots();
  if (roots.empty()) return nullptr;
  // Place before Awake so that components see their final placement.
  roots.front()->transform().SetPositionAndRotation(position, rotation);
  for (GameObject* g : roots) world_.ActivateTree(g);
  return roots.front();
}

GameObject* Engine::Instantiate(const TemplateRef& t, Transform* parent) {
  if (t.empty()) {
    Log::Error("Instantiate: empty template reference");
    return nullptr;
  }
  std::vector<GameObject*> roots;
  int scene = parent ? parent->gameObject()->sceneHandle() : world_.defaultScene();
  return SceneInstantiator::InstantiateNow(*this, t.path, scene, parent, &roots);
}

void Engine::UpdateTime(double realDelta) {
  if (realDelta < 0) realDelta = 0;
  Time& t = time_;
  ++t.frameCount_;
  t.unscaledTime_ += realDelta;
  float capped = static_cast<float>(std::min<double>(realDelta, t.maxDelta_));
  t.unscaledDeltaTime_ = capped;
  t.deltaTime_ = capped * t.timeScale_;
  t.time_ += t.deltaTime_;
  t.fixedAccumulator_ += t.deltaTime_;
}

void Engine::Tick(double realDeltaSeconds) {
  if (shutDown_) return;
  g_current = this;
  UpdateTime(realDeltaSeconds);
  routines_.BeginFrame(time_.frameCount_);
  activity_.BeginFrame();
  // What workers hand over (a file read, a download, an atlas) usually shows.
  if (!mainThread_.Empty()) activity_.Changed();
  mainThread_.Drain();
  for (auto& s : systems_) s->OnFrameBegin();
  world_.RunPendingStarts();

  // Fixed steps: none while the time scale is 0; bounded so a slow frame can't spiral.
  const double fixed = time_.fixedDeltaTime_;
  int steps = 0;
  const int maxSteps = static_cast<int>(time_.maxDelta_ / time_.fixedDeltaTime_) + 1;
  while (time_.fixedAccumulator_ >= fixed - 1e-9 && steps < maxSteps) {
    time_.fixedAccumulator_ -= fixed;
    time_.inFixedStep_ = true;
    world_.RunFixedUpdate();
    for (auto& s : systems_) s->OnFixedStep(static_cast<float>(fixed));
    time_.fixedTime_ += fixed;
    time_.inFixedStep_ = false;
    ++steps;
  }
  if (steps == maxSteps && time_.fixedAccumulator_ > fixed) time_.fixedAccumulator_ = 0;
  time_.fixedAlpha_ = static_cast<float>(std::clamp(time_.fixedAccumulator_ / fixed, 0.0, 1.0));
  for (auto& s : systems_) s->OnAfterFixedSteps();

  world_.RunPendingStarts();
  world_.RunUpdate();
  routines_.Tick();
  invokes_.Tick(time_.time_);
  world_.RunLateUpdate();
  for (auto& s : systems_) s->OnLateFrame();
  const bool changed = activity_.TakeChanged();
  // While a load takes the old world down the screen keeps the last whole picture rather
  // than a world half gone; what changed meanwhile is drawn once the new scene is in.
  const bool holdPicture = scenes_.ReplacingScenes();
  if (holdPicture && changed) activity_.Changed();
  drewLastFrame_ = !holdPicture && (changed || !skipUnchangedFrames_);
  if (drewLastFrame_)
    for (auto& s : systems_) s->OnRender();

  world_.FlushDestroys();
  scenes_.EndOfFrame();
  world_.FlushDestroys();
  for (auto& s : systems_) s->OnFrameEnd();
  ReportDueWork();
}

// Loads in progress and waiting timers, for a run that sleeps while nothing changes.
void Engine::ReportDueWork() {
  if (scenes_.IsLoading()) activity_.Busy();
  const RoutineScheduler::Due due = routines_.NextDue();
  if (due.nextFrame) activity_.Busy();
  const double now = time_.unscaledTime_;
  activity_.WakeAt(due.real);
  const double game = std::min(due.game, invokes_.NextDue());
  // Game time stands still at time scale 0: its timers are not due until it runs again.
  if (game < ScreenActivity::NEVER && time_.timeScale_ > 0)
    activity_.WakeAt(now + std::max(0.0, game - time_.time_) / time_.timeScale_);
}

}  // namespace engine
