/*
 * Looks service addresses up in the engine's NetService, returning an empty one when none is
 * configured.
 */
#include "remote/remote_services.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/net/net_service.h"

namespace tarmac {

engine::net::NetService& RemoteServices::Net(engine::Engine& engine) { return engine::net::NetService::Of(engine); }

std::string RemoteServices::Endpoint(engine::Engine& engine, const char* name) {
  engine::net::NetService& net = Net(engine);
  if (!net.HasAnyEndpoint()) {
    // Holds the last run that logged, so a later engine run in the same process logs again.
    static std::uint64_t loggedRun = 0;
    if (loggedRun != engine.runId()) {
      loggedRun = engine.runId();
      engine::Log::Info(OFF_LINE);
    }
    return {};
  }
  return net.Endpoint(name);
}

}  // namespace tarmac
