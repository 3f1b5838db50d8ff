/*
 * Resets busy and wake time each frame, while a change waits for TakeChanged.
 */
#include "platform/core/screen_activity.h"

namespace engine {

void ScreenActivity::BeginFrame() {
  busy_ = false;
  wakeAt_ = NEVER;
}

bool ScreenActivity::TakeChanged() {
  const bool was = changed_;
  changed_ = false;
  return was;
}

}  // namespace engine
