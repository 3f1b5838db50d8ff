/*
 * Turns each event into one JSON POST stamped with an install id, which the constructor settles
 * before an event can be logged. LogEvent builds the request through the static EventRequest and
 * gives it to the HttpClient. The completion captures the caller's callback and nothing of this
 * object, so a request may outlive the AnalyticsClient.
 */
#include "platform/net/analytics_client.h"

#include <openssl/rand.h>

#include <cctype>
#include <fstream>

#include <nlohmann/json.hpp>

namespace engine::net {

AnalyticsClient::AnalyticsClient(HttpClient& http, std::string collectUrl, std::filesystem::path clientIdFile)
    : http_(http), collectUrl_(std::move(collectUrl)), clientId_(LoadOrCreateClientId(clientIdFile)) {}

std::string AnalyticsClient::LoadOrCreateClientId(const std::filesystem::path& file) {
  std::string id;
  if (!file.empty()) {
    std::ifstream in(file);
    std::getline(in, id);
  }
  // Accepts exactly 32 lowercase hex digits, the form written below; a missing, empty or altered
  // file fails this check and leads to a new id.
  const bool valid = id.size() == 32 && std::all_of(id.begin(), id.end(), [](unsigned char c) {
                       return std::isdigit(c) || (c >= 'a' && c <= 'f');
                     });
  if (valid) return id;
  unsigned char bytes[16];
  if (RAND_bytes(bytes, sizeof bytes) != 1) return "00000000000000000000000000000000";
  static const char* digits = "0123456789abcdef";
  id.clear();
  for (unsigned char b : bytes) {
    // High nibble first: the byte 0x3f becomes "3f", so 16 bytes give the 32 characters checked
    // above.
    id.push_back(digits[b >> 4]);
    id.push_back(digits[b & 15]);
  }
  if (!file.empty()) {
    std::ofstream out(file, std::ios::trunc);
    out << id << "\n";
  }
  return id;
}

HttpRequest AnalyticsClient::EventRequest(const std::string& collectUrl, const std::string& clientId,
                                          const std::string& name, const Params& params) {
  HttpRequest r;
  r.method = "POST";
  r.url = collectUrl;
  r.headers = {{"Content-Type", "application/json"}};
  // An app stream names the install by app_instance_id, a web stream by client_id.
  const bool appStream = collectUrl.find("firebase_app_id=") != std::string::npos;
  nlohmann::json body{{appStream ? "app_instance_id" : "client_id", clientId},
                      {"events", nlohmann::json::array({{{"name", name}, {"params", params}}})}};
  r.body = body.dump();
  return r;
}

void AnalyticsClient::LogEvent(const std::string& name, const Params& params, Done done) {
  http_.Send(EventRequest(collectUrl_, clientId_, name, params), [done = std::move(done)](HttpResponse response) {
    // `done` defaults to empty, and calling an empty std::function would throw.
    if (done) done(std::move(response));
  });
}

}  // namespace engine::net
