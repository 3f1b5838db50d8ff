#pragma once
#include <string>
#include <string_view>

namespace engine::net {

// The parts of an http(s) address that the clients need. Parsing never throws: a text
// that is not an absolute http or https address gives ok() == false.
struct Url {
  std::string scheme;  // "http" or "https", lower case
  std::string host;    // without brackets for IPv6
  int port = 0;        // 0: the scheme's default
  std::string path;    // starts with '/', "/" when the address has none
  std::string query;   // after '?', without it

  bool ok() const { return !scheme.empty() && !host.empty(); }
  // host[:port] as the Host header carries it.
  std::string Authority() const;
  // scheme://authority, without path or query: what logs may show (queries carry keys).
  std::string Origin() const;

  static Url Parse(std::string_view text);
  static bool IsLoopbackHost(std::string_view host);
  // Why this address may not be used (empty when it may): only https, or plain http to a
  // loopback host (the tests' fake servers).
  static std::string CheckAllowed(std::string_view text);
};

}  // namespace engine::net
