#pragma once
#include <functional>

#include "platform/core/event.h"

namespace engine {

// Handle of an asynchronous scene load or unload. Progress runs 0..1; a load counts as
// done only once its scene is fully loaded and reported.
class AsyncOperation {
 public:
  bool isDone() const { return done_; }
  float progress() const { return progress_; }
  int sceneBuildIndex() const { return buildIndex_; }
  Event<AsyncOperation&> completed;

  // Used by the scene manager.
  void SetProgress(float p) { progress_ = p; }
  void SetBuildIndex(int i) { buildIndex_ = i; }
  void Complete() {
    progress_ = 1.0f;
    done_ = true;
    completed.Raise(*this);
  }

 private:
  bool done_ = false;
  float progress_ = 0;
  int buildIndex_ = -1;
};

}  // namespace engine
