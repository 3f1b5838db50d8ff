#pragma once
#include "app/loading_progress_bar.h"

namespace tarmac {

// A bar on a loading screen that fills while the scenario loader loads `sceneIndex`
// asynchronously (for instance the menu, loaded from the start scene).
class AsyncLoadSceneProgressBar : public LoadingProgressBar {
 public:
  // Remove the bar's object when the load is over.
  bool autoDestroyOnLoad = false;
  // Draw the bar (and what its object holds) only while its load runs, so that a bar that
  // is kept for the next load leaves no empty backing on the screens in between.
  bool showOnlyWhileLoading = false;

  void OnLoadFinished();
  // Shows or hides the bar's object when showOnlyWhileLoading is set.
  void SetShown(bool shown);

  void Awake() override;

 protected:
  void LoadStarted() override { SetShown(true); }
  void LoadOver() override { OnLoadFinished(); }
};

}  // namespace tarmac
