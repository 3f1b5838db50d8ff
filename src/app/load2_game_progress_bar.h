#pragma once
#include "app/config_scenario_loader.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace engine {
class UISprite;
}

namespace tarmac {

// The game scene's loading bar: follows the load of the persistent world scene that the
// game set-up starts, keeps its last fill, and removes its object when the set-up raises
// OnGameSceneLoaded.
class Load2GameProgressBar : public engine::Component {
 public:
  SceneIndex sceneIndex = 4;
  engine::Ref<engine::UISprite> progressBar;

  void OnAsyncLoadSceneStart(int levelIndex);
  // Handler of OnGameSceneLoaded: destroys the bar's object.
  void OnLoadFinished();
  void SetProgress(float progress);
  engine::Routine LoadProgress();

  void Awake() override;
  void OnDestroy() override;

 private:
  bool registered_ = false;
};

}  // namespace tarmac
