/*
 * Builds the router on Init; until then DeliverSdlEvent finds none and drops the event.
 */
#include "platform/runtime/runner_backend.h"

#include "platform/core/engine.h"

namespace engine {

bool HeadlessBackend::Init(Engine& engine, Input& input, const LaunchOptions&) {
  router_ = std::make_unique<PhoneEventRouter>(input, engine.app());
  return true;
}

}  // namespace engine
