#pragma once
#include "app/loading_progress_bar.h"

namespace tarmac {

// A bar on a loading screen that fills while the scenario loader loads `sceneIndex`
// asynchronously (for instance the menu, loaded from the start scene).
class AsyncLoadSceneProgressBar : public LoadingProgressBar {
 public:
  // Remove the bar's object when the load is over.
  bool autoDestroyOnLoad = false;

  void OnLoadFinished();

 protected:
  void LoadOver() override { OnLoadFinished(); }
};

}  // namespace tarmac
