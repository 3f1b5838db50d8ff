/*
 * Obtains temporary AWS credentials with two chained POSTs: the first trades a pool id for an
 * identity id, the second trades that id for keys. Static functions build the requests and parse
 * the answers without any I/O, and GetCredentials links them by sending the second request from
 * the completion of the first. A failure at either step travels as text in the result's error, and
 * an empty error is what ok() means.
 */
#include "platform/net/cognito_client.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/net/safe_json.h"

namespace engine::net {

namespace {

HttpRequest Call(const std::string& endpoint, const char* target, const nlohmann::json& body) {
  HttpRequest r;
  r.method = "POST";
  r.url = endpoint;
  r.headers = {{"Content-Type", "application/x-amz-json-1.1"},
               {"X-Amz-Target", std::string("AWSCognitoIdentityService.") + target}};
  r.body = body.dump();
  return r;
}

// The JSON object of a 200 answer, or the reason there is none.
nlohmann::json Answer(const HttpResponse& response, std::string& error) {
  if (!response.complete()) {
    error = "Cognito: " + response.error;
    return {};
  }
  // Parsed before the status is checked, because an error answer names its type in the same JSON.
  nlohmann::json j = engine::net::ParseJsonOrDiscard(response.body);
  if (response.status != 200) {
    std::string type;
    if (j.is_object() && j.contains("__type") && j["__type"].is_string()) type = j["__type"].get<std::string>();
    // The type may come as "prefix#NotAuthorizedException".
    if (auto hash = type.rfind('#'); hash != std::string::npos) type = type.substr(hash + 1);
    error = "Cognito: HTTP " + std::to_string(response.status) + (type.empty() ? "" : " " + type.substr(0, 80));
    return {};
  }
  if (!j.is_object()) {
    error = "Cognito: the answer is not a JSON object";
    return {};
  }
  return j;
}

// An absent key and a value that is not a string both come back empty, so callers test for empty
// instead of handling exceptions.
std::string Text(const nlohmann::json& j, const char* key) {
  auto it = j.find(key);
  return (it != j.end() && it->is_string()) ? it->get<std::string>() : std::string();
}

}  // namespace

HttpRequest CognitoClient::GetIdRequest(const std::string& endpoint, const std::string& identityPoolId) {
  return Call(endpoint, "GetId", {{"IdentityPoolId", identityPoolId}});
}

HttpRequest CognitoClient::GetCredentialsRequest(const std::string& endpoint, const std::string& identityId) {
  return Call(endpoint, "GetCredentialsForIdentity", {{"IdentityId", identityId}});
}

CognitoClient::IdResult CognitoClient::ParseGetId(const HttpResponse& response) {
  IdResult r;
  const nlohmann::json j = Answer(response, r.error);
  if (!r.ok()) return r;
  r.identityId = Text(j, "IdentityId");
  if (r.identityId.empty()) r.error = "Cognito: GetId answer has no IdentityId";
  return r;
}

CognitoClient::CredentialsResult CognitoClient::ParseCredentials(const HttpResponse& response) {
  CredentialsResult r;
  const nlohmann::json j = Answer(response, r.error);
  if (!r.ok()) return r;
  auto c = j.find("Credentials");
  if (c == j.end() || !c->is_object()) {
    r.error = "Cognito: the answer has no Credentials";
    return r;
  }
  r.credentials.accessKeyId = Text(*c, "AccessKeyId");
  r.credentials.secretKey = Text(*c, "SecretKey");
  r.credentials.sessionToken = Text(*c, "SessionToken");
  auto e = c->find("Expiration");
  // Reading a double accepts whole and fractional seconds, and the clamp keeps the cast within
  // int64: 1700000000.5 becomes 1700000000 and -5 becomes 0. Without a usable number the
  // expiration stays 0, meaning unknown.
  if (e != c->end() && e->is_number() && std::isfinite(e->get<double>())) {
    r.credentials.expiration = static_cast<std::int64_t>(std::clamp(e->get<double>(), 0.0, 9.0e15));
  }
  // AwsCredentials::ok() accepts keys without a session token, but this flow issues temporary
  // keys, which need one. Clearing them keeps partial keys out of a failed result.
  if (!r.credentials.ok() || r.credentials.sessionToken.empty()) {
    r.error = "Cognito: the credentials are incomplete";
    r.credentials = {};
  }
  return r;
}

void CognitoClient::GetCredentials(const std::string& identityPoolId, Done done) {
  HttpClient& http = http_;
  const std::string endpoint = endpoint_;
  // The lambda captures the HttpClient and a copy of the endpoint, not `this`, so the
  // CognitoClient may be gone before the second call. It is mutable so that `done` can be moved on
  // into the second completion.
  http.Send(GetIdRequest(endpoint, identityPoolId), [&http, endpoint, done = std::move(done)](HttpResponse a) mutable {
    IdResult id = ParseGetId(a);
    if (!id.ok()) {
      done(CredentialsResult{{}, id.error});
      return;
    }
    http.Send(GetCredentialsRequest(endpoint, id.identityId),
              [done = std::move(done)](HttpResponse b) { done(ParseCredentials(b)); });
  });
}

}  // namespace engine::net
