#include "app/async_load_scene_progress_bar.h"

#include "app/manager_scenario_loader.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/ui_sprite.h"
#include "platform/ui/ui_widget.h"

namespace tarmac {

void AsyncLoadSceneProgressBar::Awake() {
  progressBar = gameObject()->GetComponentInChildren<engine::UISprite>(true);
  SetShown(false);
  if (sceneIndex == -1) {
    engine::Log::Warning(WARNING_NO_SCENE, gameObject());
    return;
  }
  if (Manager_ScenarioLoader* loader = Manager_ScenarioLoader::instance()) {
    loader->OnAsyncLoadSceneStart.Add([this](int levelIndex) { OnAsyncLoadSceneStart(levelIndex); }, this);
    registered_ = true;
  }
}

void AsyncLoadSceneProgressBar::OnDestroy() {
  if (!registered_) return;
  if (Manager_ScenarioLoader* loader = Manager_ScenarioLoader::instance()) loader->OnAsyncLoadSceneStart.RemoveOwner(this);
  registered_ = false;
}

void AsyncLoadSceneProgressBar::OnAsyncLoadSceneStart(int levelIndex) {
  if (levelIndex == sceneIndex) StartRoutine(LoadProgress(), "LoadProgress");
}

engine::Routine AsyncLoadSceneProgressBar::LoadProgress() {
  Manager_ScenarioLoader* loader = Manager_ScenarioLoader::instance();
  if (!loader) co_return;
  bool running = loader->isAsyncLoadRunning();
  SetShown(true);
  while (running) {
    // Looked up again each frame: the loader may be gone at quit.
    loader = Manager_ScenarioLoader::instance();
    if (!loader) co_return;
    running = loader->isAsyncLoadRunning();
    SetProgress(loader->loadingProgressValue());
    co_await engine::NextFrame{};
  }
  OnLoadFinished();
}

void AsyncLoadSceneProgressBar::OnLoadFinished() {
  if (autoDestroyOnLoad)
    engine().Destroy(gameObject());
  else
    SetShown(false);
}

void AsyncLoadSceneProgressBar::SetShown(bool shown) {
  if (!showOnlyWhileLoading) return;
  if (auto* widget = gameObject()->GetComponent<engine::UIWidget>()) widget->SetVisible(shown);
}

void AsyncLoadSceneProgressBar::SetProgress(float progress) {
  if (engine::UISprite* bar = progressBar.Get()) bar->SetFillAmount(progress);
}

}  // namespace tarmac
