#pragma once
#include <functional>
#include <string>

#include "platform/net/aws_credentials.h"
#include "platform/net/http_client.h"

namespace engine::net {

// Amazon Cognito Identity, anonymous flow: GetId for an identity pool, then
// GetCredentialsForIdentity for that identity (JSON 1.1 POSTs, no Authorization header).
// Errors never quote ids, tokens or keys: only the service's error type or the status.
class CognitoClient {
 public:
  struct IdResult {
    std::string identityId;
    std::string error;
    bool ok() const { return error.empty(); }
  };
  struct CredentialsResult {
    AwsCredentials credentials;
    std::string error;
    bool ok() const { return error.empty(); }
  };
  using Done = std::function<void(CredentialsResult)>;

  CognitoClient(HttpClient& http, std::string endpoint) : http_(http), endpoint_(std::move(endpoint)) {}

  // Both calls, one after the other; `done` runs where the HttpClient posts completions.
  void GetCredentials(const std::string& identityPoolId, Done done);

  static HttpRequest GetIdRequest(const std::string& endpoint, const std::string& identityPoolId);
  static HttpRequest GetCredentialsRequest(const std::string& endpoint, const std::string& identityId);
  static IdResult ParseGetId(const HttpResponse& response);
  static CredentialsResult ParseCredentials(const HttpResponse& response);

 private:
  HttpClient& http_;
  std::string endpoint_;
};

}  // namespace engine::net
