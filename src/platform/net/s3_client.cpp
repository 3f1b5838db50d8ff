/*
 * Fetches one object per call with a signed GET and reduces the answer to a body or an error text.
 * GetObject refuses incomplete credentials at once, and `done` then runs before it returns;
 * otherwise it signs with the current time and parses the answer in the completion.
 */
#include "platform/net/s3_client.h"

#include <cctype>

#include "platform/net/sig_v4_signer.h"

namespace engine::net {

HttpRequest S3Client::GetObjectRequest(const std::string& endpoint, const std::string& region,
                                       const std::string& bucket, const std::string& key,
                                       const AwsCredentials& credentials, std::chrono::system_clock::time_point now) {
  HttpRequest r;
  r.method = "GET";
  // Trailing slashes go so that exactly one separates endpoint and bucket: "host//" becomes
  // "host".
  std::string base = endpoint;
  while (!base.empty() && base.back() == '/') base.pop_back();
  r.url = base + "/" + SigV4Signer::UriEncode(bucket, false) + "/" + SigV4Signer::UriEncode(key, true);
  // Signing comes last because a SigV4 signature covers the method and path; changing either
  // afterwards would invalidate it.
  SigV4Signer::SignRequest(r, credentials, {region, "s3"}, now);
  return r;
}

std::string S3Client::XmlErrorCode(const std::string& body) {
  if (body.find("<Error") == std::string::npos) return {};
  const auto open = body.find("<Code>");
  if (open == std::string::npos) return {};
  // 6 is the length of "<Code>".
  const auto start = open + 6;
  const auto close = body.find("</Code>", start);
  // An overlong code, or below one with anything but letters and digits, counts as none, so stray
  // markup stays out of the error text.
  if (close == std::string::npos || close - start > 64) return {};
  std::string code = body.substr(start, close - start);
  for (char c : code)
    if (!std::isalnum(static_cast<unsigned char>(c))) return {};
  return code;
}

S3Client::ObjectResult S3Client::ParseGetObject(const HttpResponse& response) {
  ObjectResult r;
  if (!response.complete()) {
    r.error = "S3: " + response.error;
    return r;
  }
  if (response.status != 200) {
    const std::string code = XmlErrorCode(response.body);
    r.error = "S3: HTTP " + std::to_string(response.status) + (code.empty() ? "" : " " + code);
    return r;
  }
  r.body = response.body;
  return r;
}

void S3Client::GetObject(const std::string& bucket, const std::string& key, const AwsCredentials& credentials,
                         Done done) {
  if (!credentials.ok()) {
    done(ObjectResult{{}, "S3: no credentials"});
    return;
  }
  http_.Send(GetObjectRequest(endpoint_, region_, bucket, key, credentials, std::chrono::system_clock::now()),
             [done = std::move(done)](HttpResponse response) { done(ParseGetObject(response)); });
}

}  // namespace engine::net
