#include "platform/runtime/idle_schedule.h"

#include <algorithm>

#include "platform/core/screen_activity.h"

namespace engine {

double IdleSchedule::NextFrameAt(const ScreenActivity& activity, bool drew, double now, double otherDue) {
  // A drawn frame may be the first of an animation: the next one shows whether it goes on.
  if (drew || activity.changed() || activity.busy()) return now;
  const double due = std::min({activity.wakeAt(), otherDue, now + IDLE_TICK});
  return std::max(due, now);
}

}  // namespace engine
