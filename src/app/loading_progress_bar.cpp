/*
 * Follows one scene's load with a fill bar. The loader's start event launches a routine that polls
 * the progress once a frame, between the LoadStarted and LoadOver calls. Subclasses add and remove
 * their own loader events through Subscribe and Unsubscribe.
 */
#include "app/loading_progress_bar.h"

#include "app/manager_scenario_loader.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/ui_sprite.h"

namespace tarmac {

void LoadingProgressBar::Awake() {
  progressBar = gameObject()->GetComponentInChildren<engine::UISprite>(true);
  if (sceneIndex == -1) {
    engine::Log::Warning(WARNING_NO_SCENE, gameObject());
    return;
  }
  Manager_ScenarioLoader* loader = Manager_ScenarioLoader::instance();
  if (!loader) return;
  loader->OnAsyncLoadSceneStart.Add([this](int levelIndex) { OnAsyncLoadSceneStart(levelIndex); }, this);
  Subscribe(*loader);
  // Set only once everything is subscribed; OnDestroy relies on it to skip a bar that had no scene
  // index or no loader.
  registered_ = true;
}

void LoadingProgressBar::OnDestroy() {
  if (!registered_) return;
  if (Manager_ScenarioLoader* loader = Manager_ScenarioLoader::instance()) {
    loader->OnAsyncLoadSceneStart.RemoveOwner(this);
    Unsubscribe(*loader);
  }
  registered_ = false;
}

void LoadingProgressBar::OnAsyncLoadSceneStart(int levelIndex) {
  if (levelIndex == sceneIndex) StartRoutine(LoadProgress(), "LoadProgress");
}

engine::Routine LoadingProgressBar::LoadProgress() {
  Manager_ScenarioLoader* loader = Manager_ScenarioLoader::instance();
  if (!loader) co_return;
  bool running = loader->isAsyncLoadRunning();
  LoadStarted();
  while (running) {
    // Looked up again each frame: the loader may be gone at quit.
    loader = Manager_ScenarioLoader::instance();
    if (!loader) co_return;
    // Read before the fill is set, so the pass that finds the load finished still writes its last
    // progress value before the loop ends. If no load was running at the start, the loop is
    // skipped and LoadOver follows at once.
    running = loader->isAsyncLoadRunning();
    SetProgress(loader->loadingProgressValue());
    co_await engine::NextFrame{};
  }
  LoadOver();
}

void LoadingProgressBar::SetProgress(float progress) {
  if (engine::UISprite* bar = progressBar.Get()) bar->SetFillAmount(progress);
}

}  // namespace tarmac
