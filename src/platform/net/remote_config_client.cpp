/*
 * Moves parameter values through stages: Fetch fills the fetched values, Activate copies them over
 * the activated ones and writes the cache, and GetString reads the activated values before the
 * defaults. A newly fetched value therefore stays invisible until Activate runs. The constructor
 * loads the cache, so the activated values and the fetch time carry over from an earlier run.
 * Completions use the object only while the shared alive flag is true.
 */
#include "platform/net/remote_config_client.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/net/safe_json.h"

namespace engine::net {

namespace {
std::int64_t NowEpoch() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}
}  // namespace

RemoteConfigClient::RemoteConfigClient(HttpClient& http, Settings settings)
    : http_(http), settings_(std::move(settings)) {
  LoadCache();
}

// Outstanding completions hold this flag by shared pointer, so they can tell that the object is
// gone without touching it, and they then skip `done`. It is a plain bool, so destruction belongs
// on the thread that runs the completions.
RemoteConfigClient::~RemoteConfigClient() { *alive_ = false; }

const char* RemoteConfigClient::StatusName(FetchStatus s) {
  switch (s) {
    case FetchStatus::Success: return "Success";
    case FetchStatus::Failure: return "Failure";
    case FetchStatus::Pending: return "Pending";
  }
  return "Pending";
}

HttpRequest RemoteConfigClient::FetchRequest(const Settings& s) {
  HttpRequest r;
  r.method = "POST";
  r.url = s.fetchUrl;
  r.headers = {{"Content-Type", "application/json"}};
  r.body = nlohmann::json{{"sdk_version", "tarmac-1"},
                          {"app_instance_id", s.appInstanceId},
                          {"app_instance_id_token", ""},
                          {"app_id", s.appId},
                          {"language_code", s.languageCode}}
               .dump();
  return r;
}

RemoteConfigClient::FetchAnswer RemoteConfigClient::ParseFetchAnswer(const HttpResponse& response) {
  FetchAnswer a;
  if (!response.complete()) {
    a.error = "remote config: " + response.error;
    return a;
  }
  if (response.status != 200) {
    a.error = "remote config: HTTP " + std::to_string(response.status);
    return a;
  }
  const nlohmann::json j = engine::net::ParseJsonOrDiscard(response.body);
  if (!j.is_object()) {
    a.error = "remote config: the answer is not a JSON object";
    return a;
  }
  if (auto s = j.find("state"); s != j.end() && s->is_string()) a.state = s->get<std::string>();
  // A 200 answer holding some unrelated JSON object fails here, and so cannot replace the fetched
  // values with an empty set.
  if (a.state != "UPDATE" && a.state != "NO_CHANGE" && a.state != "NO_TEMPLATE" && a.state != "EMPTY_CONFIG") {
    a.error = "remote config: the answer has no known state";
    return a;
  }
  // Absent entries are no error: the answer succeeds with an empty map, which Fetch takes as the
  // new values unless the state is NO_CHANGE.
  if (auto e = j.find("entries"); e != j.end()) {
    if (!e->is_object()) {
      a.error = "remote config: the entries are not an object";
      return a;
    }
    for (const auto& [name, value] : e->items()) {
      if (value.is_string()) a.entries[name] = value.get<std::string>();  // values are always text
    }
  }
  return a;
}

void RemoteConfigClient::Fetch(std::function<void()> done) {
  status_ = FetchStatus::Pending;
  // With an interval of 3600 and a last fetch at 1000, times 1000 to 4599 are fresh and 4600 is
  // not. The >= 0 test handles a clock that was set back, where a fetch time in the future would
  // otherwise hold off fetches until the clock caught up.
  const bool fresh = lastFetchEpoch_ > 0 && NowEpoch() - lastFetchEpoch_ >= 0 &&
                     NowEpoch() - lastFetchEpoch_ < settings_.minimumFetchInterval.count();
  if (settings_.fetchUrl.empty() || fresh) {
    // Nothing to send: with no address the fetch fails, within the interval the cached
    // values count as this fetch's, as an SDK's throttled fetch does.
    auto alive = alive_;
    // The empty address makes the transfer fail without reaching a server, yet the completion
    // still arrives through the client's post, so callers see the same asynchronous order as for a
    // real fetch.
    http_.Send(HttpRequest{"GET", "", {}, {}}, [this, alive, fresh, done = std::move(done)](HttpResponse) {
      if (!*alive) return;
      status_ = fresh ? FetchStatus::Success : FetchStatus::Failure;
      if (fresh) {
        fetched_ = activated_;
        hasFetched_ = true;
      }
      done();
    });
    return;
  }
  auto alive = alive_;
  http_.Send(FetchRequest(settings_), [this, alive, done = std::move(done)](HttpResponse response) {
    if (!*alive) return;
    FetchAnswer a = ParseFetchAnswer(response);
    if (!a.ok()) {
      status_ = FetchStatus::Failure;
    } else {
      status_ = FetchStatus::Success;
      // Only a successful answer moves the time, so a failed fetch does not start a new interval
      // and may be retried at once.
      lastFetchEpoch_ = NowEpoch();
      if (a.state == "NO_CHANGE") {
        fetched_ = activated_;
      } else {
        fetched_ = std::move(a.entries);
      }
      hasFetched_ = true;
    }
    done();
  });
}

bool RemoteConfigClient::Activate() {
  // A successful fetch can be activated once; calling again without another fetch returns false
  // and leaves the file alone.
  if (!hasFetched_) return false;
  hasFetched_ = false;
  const bool changed = fetched_ != activated_;
  activated_ = fetched_;
  // Saved even when no value changed, because the file also holds the fetch time from which the
  // minimum interval is measured.
  SaveCache();
  return changed;
}

std::string RemoteConfigClient::GetString(const std::string& name) const {
  // Presence decides, not content: a parameter activated as an empty string still wins over its
  // default.
  if (auto it = activated_.find(name); it != activated_.end()) return it->second;
  if (auto it = defaults_.find(name); it != defaults_.end()) return it->second;
  return {};
}

void RemoteConfigClient::LoadCache() {
  if (settings_.cacheFile.empty()) return;
  std::ifstream in(settings_.cacheFile, std::ios::binary);
  if (!in) return;
  std::ostringstream text;
  text << in.rdbuf();
  // The cache is our own file, but still outside input: anything odd is ignored.
  const nlohmann::json j = engine::net::ParseJsonOrDiscard(text.str());
  if (!j.is_object()) return;
  if (auto e = j.find("activated"); e != j.end() && e->is_object()) {
    for (const auto& [name, value] : e->items())
      if (value.is_string()) activated_[name] = value.get<std::string>();
  }
  if (auto t = j.find("fetchTime"); t != j.end() && t->is_number_integer()) lastFetchEpoch_ = t->get<std::int64_t>();
}

void RemoteConfigClient::SaveCache() const {
  if (settings_.cacheFile.empty()) return;
  nlohmann::json j{{"activated", activated_}, {"fetchTime", lastFetchEpoch_}};
  const std::filesystem::path tmp = settings_.cacheFile.string() + ".tmp";
  {
    // The enclosing block closes the stream, which flushes it, before the rename.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return;
    out << j.dump();
    if (!out) return;
  }
  // With an error_code a failed rename does not throw; the new values stay active in memory for
  // this run.
  std::error_code ec;
  std::filesystem::rename(tmp, settings_.cacheFile, ec);  // whole file or the old one, never half
}

}  // namespace engine::net
