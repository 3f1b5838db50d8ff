#pragma once
#include <cstdint>
#include <string>

namespace engine::net {

// Temporary (or long-term) AWS credentials. Never logged.
struct AwsCredentials {
  std::string accessKeyId;
  std::string secretKey;
  std::string sessionToken;  // empty for long-term keys
  std::int64_t expiration = 0;  // epoch seconds, 0 when unknown

  bool ok() const { return !accessKeyId.empty() && !secretKey.empty(); }
};

}  // namespace engine::net
