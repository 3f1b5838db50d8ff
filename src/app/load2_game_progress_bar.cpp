#include "app/load2_game_progress_bar.h"

#include "app/async_load_scene_progress_bar.h"
#include "app/manager_scenario_loader.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/ui_sprite.h"

namespace tarmac {

void Load2GameProgressBar::Awake() {
  progressBar = gameObject()->GetComponentInChildren<engine::UISprite>(true);
  if (sceneIndex == -1) {
    engine::Log::Warning(AsyncLoadSceneProgressBar::WARNING_NO_SCENE, gameObject());
    return;
  }
  Manager_ScenarioLoader* loader = Manager_ScenarioLoader::instance();
  if (!loader) return;
  loader->OnAsyncLoadSceneStart.Add([this](int levelIndex) { OnAsyncLoadSceneStart(levelIndex); }, this);
  loader->OnGameSceneLoaded.Add([this] { OnLoadFinished(); }, this);
  registered_ = true;
}

void Load2GameProgressBar::OnDestroy() {
  if (!registered_) return;
  if (Manager_ScenarioLoader* loader = Manager_ScenarioLoader::instance()) {
    loader->OnAsyncLoadSceneStart.RemoveOwner(this);
    loader->OnGameSceneLoaded.RemoveOwner(this);
  }
  registered_ = false;
}

void Load2GameProgressBar::OnAsyncLoadSceneStart(int levelIndex) {
  if (levelIndex == sceneIndex) StartRoutine(LoadProgress(), "LoadProgress");
}

engine::Routine Load2GameProgressBar::LoadProgress() {
  Manager_ScenarioLoader* loader = Manager_ScenarioLoader::instance();
  if (!loader) co_return;
  bool running = loader->isAsyncLoadRunning();
  while (running) {
    loader = Manager_ScenarioLoader::instance();
    if (!loader) co_return;
    running = loader->isAsyncLoadRunning();
    SetProgress(loader->loadingProgressValue());
    co_await engine::NextFrame{};
  }
  // Keeps its last fill until the set-up is over.
}

void Load2GameProgressBar::OnLoadFinished() { engine().Destroy(gameObject()); }

void Load2GameProgressBar::SetProgress(float progress) {
  if (engine::UISprite* bar = progressBar.Get()) bar->SetFillAmount(progress);
}

}  // namespace tarmac
