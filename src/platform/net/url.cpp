/*
 * Splits an absolute http or https address into its parts and puts them back together for the Host
 * header or for logs. Parse cuts the text at fixed marks and returns an empty Url on the first
 * thing it does not accept, which callers see through ok(). CheckAllowed builds on Parse and adds
 * the rule on plain http.
 */
#include "platform/net/url.h"

#include <algorithm>
#include <cctype>

namespace engine::net {

namespace {
std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}
}  // namespace

Url Url::Parse(std::string_view text) {
  Url u;
  const auto sep = text.find("://");
  if (sep == std::string_view::npos) return {};
  const std::string scheme = Lower(text.substr(0, sep));
  if (scheme != "http" && scheme != "https") return {};
  std::string_view rest = text.substr(sep + 3);
  const auto pathStart = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, pathStart);
  std::string_view tail = pathStart == std::string_view::npos ? std::string_view{} : rest.substr(pathStart);
  if (authority.find('@') != std::string_view::npos) return {};  // no credentials in addresses
  std::string_view host = authority;
  std::string_view port;
  // An IPv6 host has colons of its own, so the brackets decide where it ends: "[::1]:8080" gives
  // "::1" and "8080".
  if (!authority.empty() && authority.front() == '[') {
    const auto close = authority.find(']');
    if (close == std::string_view::npos) return {};
    host = authority.substr(1, close - 1);
    std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return {};
      port = after.substr(1);
    }
  } else if (const auto colon = authority.rfind(':'); colon != std::string_view::npos) {
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
  }
  if (host.empty()) return {};
  if (!port.empty()) {
    // Five digits at most keeps std::stoi in range; 70000 passes here and is refused by the range
    // check. Port 0 is refused too, since 0 stands for the default. A bare "host:" counts as
    // having no port.
    if (port.size() > 5 || !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return {};
    u.port = std::stoi(std::string(port));
    if (u.port < 1 || u.port > 65535) return {};
  }
  // The fragment goes first, so that a '?' inside it is not taken for the start of a query.
  if (const auto hash = tail.find('#'); hash != std::string_view::npos) tail = tail.substr(0, hash);
  const auto q = tail.find('?');
  u.path = std::string(tail.substr(0, q));
  if (u.path.empty()) u.path = "/";
  if (q != std::string_view::npos) u.query = std::string(tail.substr(q + 1));
  u.scheme = scheme;
  u.host = Lower(host);
  return u;
}

std::string Url::Authority() const {
  // A colon in the host can only come from a bracketed address, so the brackets Parse removed are
  // put back.
  std::string h = host.find(':') != std::string::npos ? "[" + host + "]" : host;
  if (port != 0) h += ":" + std::to_string(port);
  return h;
}

std::string Url::Origin() const { return scheme + "://" + Authority(); }

bool Url::IsLoopbackHost(std::string_view host) {
  if (host == "localhost" || host == "::1") return true;
  // 127.0.0.0/8, written as a dotted quad.
  if (host.rfind("127.", 0) != 0) return false;
  int dots = 0;
  // Digits and dots only, so a name such as "127.0.0.1.example" is not taken for loopback.
  for (char c : host) {
    if (c == '.') ++dots;
    else if (c < '0' || c > '9') return false;
  }
  return dots == 3;
}

std::string Url::CheckAllowed(std::string_view text) {
  const Url u = Parse(text);
  if (!u.ok()) return "not an absolute http(s) address";
  if (u.scheme == "http" && !IsLoopbackHost(u.host)) return "plain http is accepted for loopback hosts only";
  return {};
}

}  // namespace engine::net
