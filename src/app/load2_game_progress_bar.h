#pragma once
#include "app/loading_progress_bar.h"

namespace tarmac {

// The game scene's loading bar: follows the load of the persistent world scene that the
// game set-up starts, keeps its last fill, and removes its object when the set-up raises
// OnGameSceneLoaded.
class Load2GameProgressBar : public LoadingProgressBar {
 public:
  Load2GameProgressBar() { sceneIndex = 4; }

  // Handler of OnGameSceneLoaded: destroys the bar's object.
  void OnLoadFinished();

 protected:
  void Subscribe(Manager_ScenarioLoader& loader) override;
  void Unsubscribe(Manager_ScenarioLoader& loader) override;
};

}  // namespace tarmac
