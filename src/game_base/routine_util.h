#pragma once
#include "platform/core/routine.h"

namespace tarmac {

// Waits that the game's routines share.
class RoutineUtil {
 public:
  // Ends once `time` seconds of real time have passed since its first step. It keeps
  // running while the time scale is 0 (pause menu, ads, the zone-load wait panel).
  // Zero or a negative time ends on the first step, without waiting a frame.
  // Start it on a component, or `co_await` it inside a routine.
  static engine::Routine WaitForUnscaledSeconds(float time);
};

}  // namespace tarmac
