#pragma once
#include <chrono>
#include <string>
#include <string_view>

#include "platform/net/aws_credentials.h"
#include "platform/net/http_message.h"

namespace engine::net {

// AWS Signature Version 4 over a request's method, path, query, headers and payload hash.
// Paths are taken as decoded text and each byte outside the unreserved set is
// percent-encoded once ('/' kept); query parameters are decoded, re-encoded and sorted;
// header names are lower-cased, values trimmed with inner runs of spaces collapsed, and
// repeated headers joined with ',' in their order. Every header given is signed.
// Paths are not normalised ("." and ".." segments are kept), as S3 requires.
class SigV4Signer {
 public:
  struct Scope {
    std::string region;
    std::string service;
  };
  struct Result {
    std::string canonicalRequest;
    std::string stringToSign;
    std::string signature;      // lower-case hex
    std::string authorization;  // the Authorization header's value
  };

  static constexpr const char* EMPTY_PAYLOAD_SHA256 =
      "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";

  // `amzDate` is the request's x-amz-date (YYYYMMDD'T'HHMMSS'Z'); `headers` must carry it.
  static Result Sign(std::string_view method, std::string_view path, std::string_view query,
                     const HeaderList& headers, std::string_view payloadSha256, const AwsCredentials& credentials,
                     const Scope& scope, std::string_view amzDate);

  // Adds host, x-amz-date, x-amz-content-sha256, x-amz-security-token (when the
  // credentials carry one) and Authorization to `request`, signing all of its headers.
  static bool SignRequest(HttpRequest& request, const AwsCredentials& credentials, const Scope& scope,
                          std::chrono::system_clock::time_point now);

  static std::string AmzDate(std::chrono::system_clock::time_point t);
  static std::string Sha256Hex(std::string_view data);
  static std::string HmacSha256(std::string_view key, std::string_view data);
  // RFC 3986 percent-encoding of everything but A-Z a-z 0-9 - _ . ~ (and '/' when kept).
  static std::string UriEncode(std::string_view text, bool keepSlash);
  static std::string UriDecode(std::string_view text);

  static std::string CanonicalQuery(std::string_view query);
  // "name:value\n" lines and the signed-header list.
  static std::pair<std::string, std::string> CanonicalHeaders(const HeaderList& headers);
};

}  // namespace engine::net
