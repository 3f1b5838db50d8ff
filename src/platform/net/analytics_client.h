#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "platform/net/http_client.h"

namespace engine::net {

// Analytics events in the measurement protocol's JSON form: one POST per event to the
// collect address (which carries the stream id and secret in its query). The client id
// is random, made once per install and kept in a file of the data directory.
class AnalyticsClient {
 public:
  using Params = std::map<std::string, std::string>;
  using Done = std::function<void(HttpResponse)>;

  AnalyticsClient(HttpClient& http, std::string collectUrl, std::filesystem::path clientIdFile);

  void LogEvent(const std::string& name, const Params& params, Done done = {});
  const std::string& clientId() const { return clientId_; }

  static HttpRequest EventRequest(const std::string& collectUrl, const std::string& clientId, const std::string& name,
                                  const Params& params);
  // Reads the install's id from `file`, or makes and stores a new one.
  static std::string LoadOrCreateClientId(const std::filesystem::path& file);

 private:
  HttpClient& http_;
  std::string collectUrl_;
  std::string clientId_;
};

}  // namespace engine::net
