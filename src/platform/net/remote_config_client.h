#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/net/http_client.h"

namespace engine::net {

// The remote-config service's REST client fetch: POST the app's identity, get back every
// parameter's value as text and a state. Keeps what an SDK keeps: the defaults, the last
// fetched and the activated values (the activated ones cached in a file of the data
// directory, so a start without network still reads the last good values), the status of
// the last fetch, and a minimum interval between real fetches.
class RemoteConfigClient {
 public:
  enum class FetchStatus { Success, Failure, Pending };
  using Values = std::map<std::string, std::string>;

  struct Settings {
    std::string fetchUrl;  // empty: every fetch fails at once, nothing is sent
    std::string appId;
    std::string appInstanceId;
    std::string languageCode = "en";
    std::filesystem::path cacheFile;  // empty: nothing is kept across runs
    std::chrono::seconds minimumFetchInterval{0};
  };

  struct FetchAnswer {
    Values entries;
    std::string state;  // "UPDATE", "NO_CHANGE", "NO_TEMPLATE", "EMPTY_CONFIG"
    std::string error;
    bool ok() const { return error.empty(); }
  };

  RemoteConfigClient(HttpClient& http, Settings settings);
  ~RemoteConfigClient();

  void SetDefaults(Values defaults) { defaults_ = std::move(defaults); }
  // `done` runs on the thread the HttpClient posts to, once the fetch has ended either way.
  void Fetch(std::function<void()> done);
  // Makes the last fetched values the active ones (and caches them); false when there was nothing new.
  bool Activate();
  // The activated value, or else the default, or else empty.
  std::string GetString(const std::string& name) const;
  FetchStatus lastFetchStatus() const { return status_; }

  static const char* StatusName(FetchStatus s);
  static HttpRequest FetchRequest(const Settings& settings);
  static FetchAnswer ParseFetchAnswer(const HttpResponse& response);

 private:
  void LoadCache();
  void SaveCache() const;

  HttpClient& http_;
  Settings settings_;
  Values defaults_;
  Values activated_;
  Values fetched_;
  bool hasFetched_ = false;
  std::int64_t lastFetchEpoch_ = 0;  // of the last successful fetch, from the cache too
  FetchStatus status_ = FetchStatus::Pending;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine::net
