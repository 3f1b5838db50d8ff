/*
 * Ties the bar's visibility to its load: hidden at Awake, shown on start, then destroyed or hidden
 * at the end.
 */
#include "app/async_load_scene_progress_bar.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui_widget.h"

namespace tarmac {

void AsyncLoadSceneProgressBar::Awake() {
  LoadingProgressBar::Awake();
  SetShown(false);
}

void AsyncLoadSceneProgressBar::OnLoadFinished() {
  if (autoDestroyOnLoad)
    engine().Destroy(gameObject());
  else
    SetShown(false);
}

void AsyncLoadSceneProgressBar::SetShown(bool shown) {
  // With the flag off, even the hiding in Awake is skipped.
  if (!showOnlyWhileLoading) return;
  if (auto* widget = gameObject()->GetComponent<engine::UIWidget>()) widget->SetVisible(shown);
}

}  // namespace tarmac
