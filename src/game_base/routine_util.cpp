/*
 * Waits by checking the real-time clock once per frame, so a wait can overrun by part of a frame.
 */
#include "game_base/routine_util.h"

#include "platform/core/engine.h"

namespace tarmac {

engine::Routine RoutineUtil::WaitForUnscaledSeconds(float time) {
  const engine::Time& clock = engine::Engine::Current().time();
  const double start = clock.realtimeSinceStartup();
  while (clock.realtimeSinceStartup() < start + time) co_await engine::NextFrame{};
}

}  // namespace tarmac
