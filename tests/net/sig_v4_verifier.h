/*
 * Recomputes a request's signature and compares it with the one the request carries, giving an
 * empty string on a match or a short reason. The Authorization header is split first, then the
 * canonical request is built from the raw target and the signed headers, hashed into the string to
 * sign, and signed with a key derived by chained HMACs. The hash helpers return raw bytes, turned
 * into hex only where the text form is needed. No state is kept between calls, but callers must
 * supply header names in lower case.
 */
#pragma once
// A SigV4 check written apart from the game's signer, for the fake S3 server: it takes
// the request exactly as it came over the wire (the raw target, the headers the
// Authorization header names) and recomputes the signature with OpenSSL directly.
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace tarmac_test {

// Reading the bytes as unsigned keeps both table indexes within 0 to 15: 0xAF gives 10 and 15, so
// "af".
inline std::string VHex(const std::string& bin) {
  std::ostringstream o;
  for (unsigned char c : bin) {
    const char* d = "0123456789abcdef";
    o << d[c >> 4] << d[c & 15];
  }
  return o.str();
}
inline std::string VSha(const std::string& s) {
  unsigned char md[32];
  unsigned int n = 0;
  EVP_Digest(s.data(), s.size(), md, &n, EVP_sha256(), nullptr);
  return std::string(reinterpret_cast<char*>(md), n);
}
// Returns the 32 raw bytes, not hex, because the result serves as the key of the next HMAC in the
// chain.
inline std::string VHmac(const std::string& k, const std::string& d) {
  unsigned char md[32];
  unsigned int n = 0;
  HMAC(EVP_sha256(), k.data(), static_cast<int>(k.size()), reinterpret_cast<const unsigned char*>(d.data()), d.size(),
       md, &n);
  return std::string(reinterpret_cast<char*>(md), n);
}

struct SignedRequestView {
  std::string method;
  std::string target;  // raw path and query as sent
  std::multimap<std::string, std::string> headers;  // names lower-case, in arrival order per name
  std::string body;
};

// Empty when the signature is right for `secret`, else why not.
inline std::string VerifySigV4(const SignedRequestView& r, const std::string& secret, const std::string& region,
                               const std::string& service) {
  // Takes the first value of a name without its leading blanks; a missing header and a blank one
  // both give an empty string.
  auto one = [&](const std::string& n) {
    auto it = r.headers.find(n);
    std::string v = it == r.headers.end() ? std::string() : it->second;
    v.erase(0, v.find_first_not_of(" \t"));
    return v;
  };
  const std::string auth = one("authorization");
  const std::string prefix = "AWS4-HMAC-SHA256 Credential=";
  if (auth.rfind(prefix, 0) != 0) return "no SigV4 Authorization header";
  const auto sh = auth.find(", SignedHeaders=");
  const auto sg = auth.find(", Signature=");
  if (sh == std::string::npos || sg == std::string::npos) return "malformed Authorization header";
  const std::string credential = auth.substr(prefix.size(), sh - prefix.size());
  // 16 and 12 are the lengths of ", SignedHeaders=" and ", Signature=".
  const std::string signedHeaders = auth.substr(sh + 16, sg - sh - 16);
  const std::string signature = auth.substr(sg + 12);
  const std::string date = one("x-amz-date");
  // A date such as 20150830T123600Z has 16 characters; the first 8 are the day used in the scope
  // and the key.
  if (date.size() != 16) return "no x-amz-date";
  const std::string scope = date.substr(0, 8) + "/" + region + "/" + service + "/aws4_request";
  if (credential.find("/" + scope) == std::string::npos) return "wrong credential scope";

  const auto q = r.target.find('?');
  const std::string path = r.target.substr(0, q);
  std::vector<std::string> params;
  if (q != std::string::npos) {
    std::stringstream ss(r.target.substr(q + 1));
    std::string p;
    // Parameters stay encoded as sent. One without '=' gets an empty value before sorting, so
    // "b=2&a" becomes "a=&b=2".
    while (std::getline(ss, p, '&'))
      if (!p.empty()) params.push_back(p.find('=') == std::string::npos ? p + "=" : p);
  }
  std::sort(params.begin(), params.end());
  std::string query;
  for (auto& p : params) query += (query.empty() ? "" : "&") + p;

  std::string canon = r.method + "\n" + path + "\n" + query + "\n";
  std::stringstream names(signedHeaders);
  std::string n;
  while (std::getline(names, n, ';')) {
    // Repeated headers become one line, each value trimmed and joined by commas: " x" and "y "
    // give "x,y".
    auto [b, e] = r.headers.equal_range(n);
    if (b == e) return "signed header " + n + " missing";
    std::string joined;
    for (auto it = b; it != e; ++it) {
      std::string v = it->second;
      v.erase(0, v.find_first_not_of(" \t"));
      v.erase(v.find_last_not_of(" \t") + 1);
      joined += (it == b ? "" : ",") + v;
    }
    canon += n + ":" + joined + "\n";
  }
  std::string payload = one("x-amz-content-sha256");
  if (payload.empty()) payload = VHex(VSha(r.body));
  // Each header line already ends in a newline, so this one adds the empty line that must stand
  // before the list of signed names.
  canon += "\n" + signedHeaders + "\n" + payload;
  const std::string sts = "AWS4-HMAC-SHA256\n" + date + "\n" + scope + "\n" + VHex(VSha(canon));
  // Each result keys the next HMAC, so the order day, region, service, terminator is fixed;
  // swapping two gives a different key.
  std::string k = VHmac("AWS4" + secret, date.substr(0, 8));
  k = VHmac(k, region);
  k = VHmac(k, service);
  k = VHmac(k, "aws4_request");
  if (VHex(VHmac(k, sts)) != signature) return "SignatureDoesNotMatch";
  return {};
}

}  // namespace tarmac_test
