#include "app/async_load_scene_progress_bar.h"

#include "platform/core/engine.h"

namespace tarmac {

void AsyncLoadSceneProgressBar::OnLoadFinished() {
  if (autoDestroyOnLoad) engine().Destroy(gameObject());
}

}  // namespace tarmac
