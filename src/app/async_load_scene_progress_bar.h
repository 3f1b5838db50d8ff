#pragma once
#include "app/config_scenario_loader.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace engine {
class UISprite;
}

namespace tarmac {

// A bar on a loading screen that fills while the scenario loader loads `sceneIndex`
// asynchronously (for instance the menu, loaded from the start scene). It waits for the
// loader's OnAsyncLoadSceneStart with its index, then copies loadingProgressValue into
// the fill of its sprite every frame until the loader's load is over.
class AsyncLoadSceneProgressBar : public engine::Component {
 public:
  static constexpr const char* WARNING_NO_SCENE = "Barra de progreso de carga asincrona de escena sin escena asignada";

  SceneIndex sceneIndex = -1;
  // Remove the bar's object when the load is over.
  bool autoDestroyOnLoad = false;
  // Draw the bar (and what its object holds) only while its load runs, so that a bar that
  // is kept for the next load leaves no empty backing on the screens in between.
  bool showOnlyWhileLoading = false;
  // The first toolkit sprite on the bar's object or its children, found when created.
  engine::Ref<engine::UISprite> progressBar;

  void OnAsyncLoadSceneStart(int levelIndex);
  void OnLoadFinished();
  void SetProgress(float progress);
  // Shows or hides the bar's object when showOnlyWhileLoading is set.
  void SetShown(bool shown);
  engine::Routine LoadProgress();

  void Awake() override;
  void OnDestroy() override;

 private:
  bool registered_ = false;
};

}  // namespace tarmac
