/*
 * Gives the engine one shared HttpClient, created with the service on the first call to Of; the
 * client's post function holds the Engine by reference, so the Engine must outlive it.
 */
#include "platform/net/net_service.h"

#include "platform/core/engine.h"

namespace engine::net {

NetService::NetService(Engine& engine)
    : http_(std::make_unique<HttpClient>([&engine](std::function<void()> fn) { engine.mainThread().Post(std::move(fn)); })) {}

std::string NetService::Endpoint(const std::string& name) const {
  auto it = endpoints_.find(name);
  return it == endpoints_.end() ? std::string() : it->second;
}

NetService& NetService::Of(Engine& engine) {
  if (auto* s = engine.GetSystem<NetService>()) return *s;
  return *engine.AddSystem(std::make_unique<NetService>(engine));
}

bool NetService::SplitEndpoint(const std::string& text, std::string& name, std::string& url) {
  const auto eq = text.find('=');
  // Splits at the first '=': "a=b=c" gives "a" and "b=c", while "a", "=b" and "a=" are refused
  // with the outputs untouched.
  if (eq == std::string::npos || eq == 0 || eq + 1 >= text.size()) return false;
  name = text.substr(0, eq);
  url = text.substr(eq + 1);
  return true;
}

}  // namespace engine::net
