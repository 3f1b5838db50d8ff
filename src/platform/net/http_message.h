#pragma once
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace engine::net {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// One request as the clients build it: headers in the order they are sent.
struct HttpRequest {
  std::string method = "GET";
  std::string url;
  HeaderList headers;
  std::string body;
};

// What came back. `error` is set when no complete answer arrived (no connection, time-out,
// reset, a body over the cap, an address refused before sending); `status` is then 0 or
// the status line that was read before the failure.
struct HttpResponse {
  long status = 0;
  std::string body;
  std::string contentType;
  std::string error;

  bool complete() const { return error.empty(); }
  bool ok() const { return complete() && status >= 200 && status < 300; }
  // One line for the log: the error, or the status.
  std::string Describe() const;
};

// Bounds every request keeps to.
struct HttpLimits {
  long connectTimeoutMs = 5000;
  long totalTimeoutMs = 15000;
  std::size_t maxBodyBytes = std::size_t{1} << 20;  // 1 MiB
};

}  // namespace engine::net
