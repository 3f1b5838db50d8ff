/*
 * Signs an HTTP request with AWS Signature Version 4. SignRequest parses the address, appends the
 * date, payload hash and other headers to the request, then hands everything to Sign. Sign builds
 * a canonical text of the request, hashes it into a string to sign, and signs that with a key
 * derived step by step from the secret. The encoding, query and header helpers exist to give
 * equivalent requests the same canonical bytes, since a single differing byte changes the
 * signature. The methods keep no state between calls; what they need comes in as arguments.
 */
#include "platform/net/sig_v4_signer.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <map>
#include <vector>

#include "platform/net/url.h"

namespace engine::net {

namespace {

// Writes the high half of each byte first, so byte 0x0A gives "0a" and n bytes give exactly 2n
// characters. The digits are lower case, as the signature needs, unlike those of UriEncode.
std::string Hex(const unsigned char* data, std::size_t n) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  out.reserve(n * 2);
  for (std::size_t i = 0; i < n; ++i) {
    out.push_back(digits[data[i] >> 4]);
    out.push_back(digits[data[i] & 15]);
  }
  return out;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// Trims and collapses runs of white space into one space.
std::string TrimValue(std::string_view v) {
  // White space is held back as a flag and written only when another character follows. Leading
  // space is dropped because out is still empty, and trailing space because nothing comes after
  // it: "  a \t b " gives "a b".
  std::string out;
  bool space = false;
  for (char c : v) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      space = !out.empty();
      continue;
    }
    if (space) out.push_back(' ');
    space = false;
    out.push_back(c);
  }
  return out;
}

}  // namespace

std::string SigV4Signer::Sha256Hex(std::string_view data) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  EVP_Digest(data.data(), data.size(), md, &len, EVP_sha256(), nullptr);
  return Hex(md, len);
}

// Returns the raw bytes of the digest, not hex, because Sign feeds each result in as the key of
// the next call. The bytes may include zeros, so the string is built with an explicit length.
std::string SigV4Signer::HmacSha256(std::string_view key, std::string_view data) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(data.data()),
       data.size(), md, &len);
  return std::string(reinterpret_cast<char*>(md), len);
}

// Works on single bytes, so a UTF-8 "é" (C3 A9) becomes "%C3%A9". The hex digits must be upper
// case here, since the canonical request is compared byte for byte.
std::string SigV4Signer::UriEncode(std::string_view text, bool keepSlash) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || (keepSlash && c == '/')) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(digits[c >> 4]);
      out.push_back(digits[c & 15]);
    }
  }
  return out;
}

std::string SigV4Signer::UriDecode(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The last digit sits at i + 2, so that index must lie inside the text. A '%' without two hex
    // digits is copied as it stands, which also keeps std::stoi from throwing; '+' is not turned
    // into a space.
    if (text[i] == '%' && i + 2 < text.size() &&
        std::isxdigit(static_cast<unsigned char>(text[i + 1])) && std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
      out.push_back(static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16)));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

std::string SigV4Signer::CanonicalQuery(std::string_view query) {
  std::vector<std::pair<std::string, std::string>> params;
  std::size_t start = 0;
  // The last parameter ends at query.size(), which moves start one past it and ends the loop.
  // Empty parts, as in "a=1&&b=2", are skipped below.
  while (start <= query.size() && !query.empty()) {
    const std::size_t amp = std::min(query.find('&', start), query.size());
    std::string_view part = query.substr(start, amp - start);
    if (!part.empty()) {
      const std::size_t eq = part.find('=');
      // Decoding first gives every spelling one form: "%7e" and "~" both end as "~", and "%2f"
      // ends as "%2F". With no '=', eq is npos, so the whole part is the name and the value is
      // empty: "acl" becomes "acl=".
      std::string name = UriEncode(UriDecode(part.substr(0, eq)), false);
      std::string value = eq == std::string_view::npos ? "" : UriEncode(UriDecode(part.substr(eq + 1)), false);
      params.emplace_back(std::move(name), std::move(value));
    }
    start = amp + 1;
  }
  // The order is that of the encoded text, by name and then by value, so sorting has to come after
  // the encoding.
  std::sort(params.begin(), params.end());
  std::string out;
  for (const auto& [n, v] : params) {
    if (!out.empty()) out += '&';
    out += n + "=" + v;
  }
  return out;
}

std::pair<std::string, std::string> SigV4Signer::CanonicalHeaders(const HeaderList& headers) {
  // The map sorts by lower-cased name, the order in which both the header lines and the name list
  // are needed. "X-A" and "x-a" share one entry, with their values in the order given.
  std::map<std::string, std::vector<std::string>> joined;
  for (const auto& [name, value] : headers) {
    // A value folded over several lines counts as one value per line.
    std::string folded;
    std::size_t start = 0;
    while (true) {
      const std::size_t nl = value.find('\n', start);
      const std::string part = TrimValue(std::string_view(value).substr(start, nl == std::string::npos ? nl : nl - start));
      folded += (start == 0 ? "" : ",") + part;
      if (nl == std::string::npos) break;
      start = nl + 1;
    }
    joined[Lower(name)].push_back(folded);
  }
  std::string lines, names;
  for (const auto& [n, values] : joined) {
    lines += n + ":";
    for (std::size_t i = 0; i < values.size(); ++i) lines += (i ? "," : "") + values[i];
    lines += "\n";
    if (!names.empty()) names += ';';
    names += n;
  }
  return {lines, names};
}

SigV4Signer::Result SigV4Signer::Sign(std::string_view method, std::string_view path, std::string_view query,
                                      const HeaderList& headers, std::string_view payloadSha256,
                                      const AwsCredentials& credentials, const Scope& scope,
                                      std::string_view amzDate) {
  Result r;
  const auto [headerLines, signedHeaders] = CanonicalHeaders(headers);
  // headerLines already ends with a line break, so the "\n" after it makes the blank line that the
  // format requires before the signed names.
  r.canonicalRequest = std::string(method) + "\n" + UriEncode(path.empty() ? "/" : path, true) + "\n" +
                       CanonicalQuery(query) + "\n" + headerLines + "\n" + signedHeaders + "\n" +
                       std::string(payloadSha256);
  // The day is cut from the same timestamp that is signed: "20240115T103000Z" gives "20240115". It
  // goes into both the scope and the key, and the two must agree.
  const std::string date(amzDate.substr(0, 8));
  const std::string credentialScope = date + "/" + scope.region + "/" + scope.service + "/aws4_request";
  r.stringToSign = "AWS4-HMAC-SHA256\n" + std::string(amzDate) + "\n" + credentialScope + "\n" +
                   Sha256Hex(r.canonicalRequest);
  // Each HMAC result keys the next one, in the fixed order date, region, service, terminator. The
  // resulting key is therefore valid for one day, region and service.
  std::string key = HmacSha256("AWS4" + credentials.secretKey, date);
  key = HmacSha256(key, scope.region);
  key = HmacSha256(key, scope.service);
  key = HmacSha256(key, "aws4_request");
  const std::string sig = HmacSha256(key, r.stringToSign);
  r.signature = Hex(reinterpret_cast<const unsigned char*>(sig.data()), sig.size());
  r.authorization = "AWS4-HMAC-SHA256 Credential=" + credentials.accessKeyId + "/" + credentialScope +
                    ", SignedHeaders=" + signedHeaders + ", Signature=" + r.signature;
  return r;
}

std::string SigV4Signer::AmzDate(std::chrono::system_clock::time_point t) {
  const std::time_t secs = std::chrono::system_clock::to_time_t(t);
  std::tm tm{};
  // The 'Z' in the format means UTC, so local time would give a wrong stamp.
  gmtime_r(&secs, &tm);
  char buf[20];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

bool SigV4Signer::SignRequest(HttpRequest& request, const AwsCredentials& credentials, const Scope& scope,
                              std::chrono::system_clock::time_point now) {
  const Url url = Url::Parse(request.url);
  // Checked before any header is added, so a refused request is left unchanged.
  if (!url.ok() || !credentials.ok()) return false;
  const std::string amzDate = AmzDate(now);
  const std::string payload = Sha256Hex(request.body);
  // These headers must be in the list before Sign runs, because it signs the list as it finds it.
  // They are appended without looking for existing ones, so the request should not carry them
  // already.
  request.headers.emplace_back("host", url.Authority());
  request.headers.emplace_back("x-amz-date", amzDate);
  request.headers.emplace_back("x-amz-content-sha256", payload);
  if (!credentials.sessionToken.empty()) request.headers.emplace_back("x-amz-security-token", credentials.sessionToken);
  // The address carries the path already encoded; the signer encodes the decoded text once.
  const Result r = Sign(request.method, UriDecode(url.path), url.query, request.headers, payload, credentials, scope,
                        amzDate);
  // Added last: the signature cannot cover the header that carries it.
  request.headers.emplace_back("Authorization", r.authorization);
  return true;
}

}  // namespace engine::net
