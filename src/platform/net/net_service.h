#pragma once
#include <map>
#include <memory>
#include <string>

#include "platform/core/engine_system.h"
#include "platform/net/http_client.h"

namespace engine {
class Engine;
}

namespace engine::net {

// The engine's network access: one HttpClient whose completions run on the main thread at
// the start of a frame, and the service addresses of this run by name ("cognito", "s3",
// "remote-config", "analytics"). With no address for a name, nothing is sent for it.
class NetService : public EngineSystem {
 public:
  explicit NetService(Engine& engine);

  HttpClient& http() { return *http_; }
  // The address set for `name`, empty when none is.
  std::string Endpoint(const std::string& name) const;
  bool HasAnyEndpoint() const { return !endpoints_.empty(); }
  void SetEndpoint(const std::string& name, const std::string& url) { endpoints_[name] = url; }
  const std::map<std::string, std::string>& endpoints() const { return endpoints_; }

  // The engine's service, added on first use.
  static NetService& Of(Engine& engine);
  // "NAME=URL" into its parts; false when the text has no name or no address.
  static bool SplitEndpoint(const std::string& text, std::string& name, std::string& url);

 private:
  std::map<std::string, std::string> endpoints_;
  std::unique_ptr<HttpClient> http_;
};

}  // namespace engine::net
