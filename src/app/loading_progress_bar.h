#pragma once
#include "app/config_scenario_loader.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace engine {
class UISprite;
}

namespace tarmac {

class Manager_ScenarioLoader;

// What the two loading bars share: a bar that waits for the scenario loader's
// OnAsyncLoadSceneStart with its `sceneIndex`, then copies loadingProgressValue into the
// fill of its sprite every frame until the loader's load is over. What happens at the
// end of the load is the bar's own (LoadOver).
class LoadingProgressBar : public engine::Component {
 public:
  static constexpr const char* WARNING_NO_SCENE = "Barra de progreso de carga asincrona de escena sin escena asignada";

  SceneIndex sceneIndex = -1;
  // The first toolkit sprite on the bar's object or its children, found when created.
  engine::Ref<engine::UISprite> progressBar;

  void OnAsyncLoadSceneStart(int levelIndex);
  void SetProgress(float progress);
  engine::Routine LoadProgress();

  void Awake() override;
  void OnDestroy() override;

 protected:
  // The followed load has started / is over.
  virtual void LoadStarted() {}
  virtual void LoadOver() {}
  // Further loader events the bar listens to, added with this bar as their owner.
  virtual void Subscribe(Manager_ScenarioLoader& /*loader*/) {}
  virtual void Unsubscribe(Manager_ScenarioLoader& /*loader*/) {}

 private:
  bool registered_ = false;
};

}  // namespace tarmac
