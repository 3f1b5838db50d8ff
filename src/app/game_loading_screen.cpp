/*
 * Drives the loading card's bar and texts from the scenario loader's events and its polled
 * progress. Awake subscribes, OnLoadStart picks the stretch of the bar that the running load
 * fills, and Update turns the load's progress into a fill that never shrinks. The set-up event
 * ends it: the bar jumps to full and a routine removes the object.
 */
#include "app/game_loading_screen.h"

#include <algorithm>

#include "app/manager_scenario_loader.h"
#include "platform/core/engine.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_sprite.h"

namespace tarmac {

void GameLoadingScreen::Awake() {
  if (!tipKeys.empty()) {
    // A different tip each time the game starts; the frame count is enough of a shuffle.
    const size_t pick = static_cast<size_t>(engine().time().frameCount()) % tipKeys.size();
    if (engine::UILabel* tip = tipLabel.Get()) tip->SetKey(tipKeys[pick]);
  }
  SetStage("loadingWorld");
  if (engine::UISprite* bar = fill.Get()) bar->SetFillAmount(0);
  Manager_ScenarioLoader* loader = Manager_ScenarioLoader::instance();
  if (!loader) return;
  // Read before the handlers are added, because OnLoadStart tells the world from a zone by this
  // index.
  worldScene_ = loader->configuration()->persistentSceneIndex;
  loader->OnAsyncLoadSceneStart.Add([this](int index) { OnLoadStart(index); }, this);
  loader->OnGameSceneLoaded.Add([this] { OnSetUpDone(); }, this);
  registered_ = true;
}

void GameLoadingScreen::OnDestroy() {
  if (!registered_) return;
  if (Manager_ScenarioLoader* loader = Manager_ScenarioLoader::instance()) {
    loader->OnAsyncLoadSceneStart.RemoveOwner(this);
    loader->OnGameSceneLoaded.RemoveOwner(this);
  }
  registered_ = false;
}

void GameLoadingScreen::OnLoadStart(int sceneIndex) {
  // The set-up announces the world first and then the first zone.
  if (sceneIndex == worldScene_) {
    stage_ = 0;
    stageStart_ = 0;
    SetStage("loadingWorld");
  } else if (stage_ == 0) {
    // Entered from stage 0 only, so a further zone load does not bring the stage line back from
    // the car to the zone.
    stage_ = 1;
    stageStart_ = WORLD_END;
    SetStage("loadingZone");
  }
}

void GameLoadingScreen::Update() {
  if (finishing_) return;
  Manager_ScenarioLoader* loader = Manager_ScenarioLoader::instance();
  float target = progress_;
  if (loader && loader->isAsyncLoadRunning()) {
    const float end = stage_ == 0 ? WORLD_END : ZONE_END;
    // With a load half done, the world stage gives 0 + 0.4 * 0.5 = 0.2 and the zone stage 0.4 +
    // 0.5 * 0.5 = 0.65.
    target = stageStart_ + (end - stageStart_) * loader->loadingProgressValue();
  } else if (stage_ == 1) {
    // The zone is in: the car and the traffic come next.
    stage_ = 2;
    target = ZONE_END;
    SetStage("loadingCar");
  }
  progress_ = std::max(progress_, target);
  if (engine::UISprite* bar = fill.Get()) bar->SetFillAmount(progress_);
}

void GameLoadingScreen::OnSetUpDone() {
  if (finishing_) return;
  // Stops Update from moving the bar again and keeps a repeated event from starting a second
  // routine.
  finishing_ = true;
  progress_ = 1;
  if (engine::UISprite* bar = fill.Get()) bar->SetFillAmount(1);
  StartRoutine(FinishAfterFrames(), "FinishAfterFrames");
}

engine::Routine GameLoadingScreen::FinishAfterFrames() {
  for (int i = 0; i < framesAfterLoad; ++i) co_await engine::NextFrame{};
  engine().Destroy(gameObject());
}

void GameLoadingScreen::SetStage(const std::string& key) {
  if (engine::UILabel* label = stageLabel.Get()) label->SetKey(key);
}

}  // namespace tarmac
