#pragma once
#include <chrono>
#include <functional>
#include <string>

#include "platform/net/aws_credentials.h"
#include "platform/net/http_client.h"

namespace engine::net {

// Amazon S3 GetObject, path style (GET /BUCKET/KEY on the regional endpoint), signed with
// SigV4 for service "s3". Only a 200 answer is an object; anything else (an XML <Error>,
// a captive portal's page, a cut transfer) is an error naming the status and the S3 code.
class S3Client {
 public:
  struct ObjectResult {
    std::string body;
    std::string error;
    bool ok() const { return error.empty(); }
  };
  using Done = std::function<void(ObjectResult)>;

  S3Client(HttpClient& http, std::string endpoint, std::string region)
      : http_(http), endpoint_(std::move(endpoint)), region_(std::move(region)) {}

  void GetObject(const std::string& bucket, const std::string& key, const AwsCredentials& credentials, Done done);

  static HttpRequest GetObjectRequest(const std::string& endpoint, const std::string& region, const std::string& bucket,
                                      const std::string& key, const AwsCredentials& credentials,
                                      std::chrono::system_clock::time_point now);
  static ObjectResult ParseGetObject(const HttpResponse& response);
  // The <Code> of an S3 XML error body, empty when there is none.
  static std::string XmlErrorCode(const std::string& body);

 private:
  HttpClient& http_;
  std::string endpoint_;
  std::string region_;
};

}  // namespace engine::net
