// The official SigV4 test suite (vendored, normalize-path cases left out: S3 keeps "."
// and ".." segments) against the game's signer; and the fake S3's independent check
// against the suite's signed requests.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "net/sig_v4_verifier.h"
#include "platform/net/sig_v4_signer.h"

namespace {

namespace fs = std::filesystem;
using engine::net::SigV4Signer;

// Binary mode keeps every byte as stored, since the results are compared with the suite's files
// byte for byte. A file that can't be opened gives an empty string, not an error.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct SuiteRequest {
  std::string method, target;
  engine::net::HeaderList headers;
  std::string body;
};

// The suite's .req form: request line, headers (a line starting with white space
// continues the previous value), an empty line, the body.
SuiteRequest ParseReq(const std::string& text) {
  SuiteRequest r;
  std::istringstream in(text);
  std::string line;
  std::getline(in, line);
  const auto sp1 = line.find(' ');
  // Searching from the end for " HTTP/" lets a target hold raw spaces: in "GET /a b HTTP/1.1" sp1
  // is 3 and sp2 is 8, so the target is the 4 characters "/a b".
  const auto sp2 = line.rfind(" HTTP/");
  r.method = line.substr(0, sp1);
  r.target = line.substr(sp1 + 1, sp2 - sp1 - 1);
  while (std::getline(in, line)) {
    // A request with no empty line ends the loop at the end of the text instead, and the body then
    // comes out empty.
    if (line.empty()) break;
    if ((line[0] == ' ' || line[0] == '\t') && !r.headers.empty()) {
      // The newline and the leading white space stay in the value, so the signer gets the folded
      // form, and a '\n' in a value marks a folded header for the wire check further down.
      r.headers.back().second += "\n" + line;
      continue;
    }
    const auto colon = line.find(':');
    r.headers.emplace_back(line.substr(0, colon), line.substr(colon + 1));
  }
  std::ostringstream rest;
  rest << in.rdbuf();
  r.body = rest.str();
  return r;
}

std::vector<fs::path> Cases() {
  std::vector<fs::path> out;
  for (const auto& e : fs::recursive_directory_iterator(TARMAC_SIGV4_SUITE)) {
    if (e.path().extension() == ".req") out.push_back(e.path());
  }
  // Directory iteration has no fixed order; sorting makes runs repeatable.
  std::sort(out.begin(), out.end());
  return out;
}

const engine::net::AwsCredentials kSuiteKeys{"AKIDEXAMPLE", "wJalrXUtnFEMI/K7MDENG+bPxRfiCYEXAMPLEKEY", "", 0};

TEST(SigV4Suite, EveryCaseMatchesCanonicalRequestStringToSignAndAuthorization) {
  const std::vector<fs::path> cases = Cases();
  // A wrong or incomplete suite folder would otherwise let the loop pass with few or no
  // comparisons.
  ASSERT_EQ(cases.size(), 24u) << "31 cases less the 7 normalize-path ones";
  for (const fs::path& req : cases) {
    SCOPED_TRACE(req.stem().string());
    const SuiteRequest r = ParseReq(ReadFile(req));
    const auto q = r.target.find('?');
    const std::string path = r.target.substr(0, q);
    // Without the npos test, q + 1 would wrap to 0 and the whole target would be taken as the
    // query.
    const std::string query = q == std::string::npos ? "" : r.target.substr(q + 1);
    std::string date;
    for (const auto& [n, v] : r.headers)
      if (n == "X-Amz-Date") date = v;
    const auto result = SigV4Signer::Sign(r.method, path, query, r.headers, SigV4Signer::Sha256Hex(r.body), kSuiteKeys,
                                          {"us-east-1", "service"}, date);
    fs::path base = req;
    // With no argument this strips ".req", so the expected files are found by adding their own
    // extensions to the same stem.
    base.replace_extension();
    // The three results build on each other: the canonical request is hashed into the string to
    // sign, which is signed for the authorization. The first one that differs shows the stage to
    // look at.
    EXPECT_EQ(result.canonicalRequest, ReadFile(base.string() + ".creq"));
    EXPECT_EQ(result.stringToSign, ReadFile(base.string() + ".sts"));
    EXPECT_EQ(result.authorization, ReadFile(base.string() + ".authz"));
  }
}

TEST(SigV4Suite, FakeServersIndependentCheckAcceptsTheSuitesSignedRequestsAndRejectsATamperedOne) {
  int checked = 0;
  for (const fs::path& req : Cases()) {
    fs::path sreq = req;
    sreq.replace_extension(".sreq");
    const SuiteRequest r = ParseReq(ReadFile(sreq));
    // The check reads the target as sent on the wire: cases whose request line is not
    // wire form (raw spaces or UTF-8, multi-line values) do not apply to it.
    bool wire = r.target.find_first_of(" ") == std::string::npos;
    // The unsigned type matters: as a signed char, a UTF-8 byte such as 0xC3 would be negative and
    // pass the test for being below 0x80.
    for (unsigned char c : r.target) wire = wire && c < 0x80;
    for (const auto& h : r.headers) wire = wire && h.second.find('\n') == std::string::npos;
    if (!wire || req.stem() == "post-sts-header-after" || req.stem() == "get-header-value-trim") continue;
    tarmac_test::SignedRequestView v{r.method, r.target, {}, r.body};
    for (const auto& [n, val] : r.headers) {
      std::string lower = n;
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      // The verifier looks names up in lower case. The multimap keeps repeated headers in the
      // order they were added, which the comma-joined value depends on.
      v.headers.emplace(lower, val);
    }
    SCOPED_TRACE(req.stem().string());
    EXPECT_EQ(tarmac_test::VerifySigV4(v, kSuiteKeys.secretKey, "us-east-1", "service"), "");
    // The same request with another secret passes the header, date and scope checks, so only the
    // final signature comparison can refuse it; the exact message proves that.
    EXPECT_EQ(tarmac_test::VerifySigV4(v, "another secret", "us-east-1", "service"), "SignatureDoesNotMatch");
    ++checked;
  }
  // Skipped cases don't count, so a filter that dropped nearly everything would fail here.
  EXPECT_GE(checked, 12);
}

TEST(SigV4Signer, SignsAnS3GetWithEveryAmzHeaderAndEncodesTheKeyOnce) {
  engine::net::HttpRequest r;
  r.url = "https://s3.eu-west-1.amazonaws.com/bucket/dir/a%20b.json";
  engine::net::AwsCredentials c{"AKID", "SECRET", "TOKEN", 0};
  // The time is 2015-08-30 12:36:00 UTC, which gives the 20150830 in the expected credential
  // scope. The request starts with no headers, so the signed ones listed below come from
  // SignRequest itself.
  ASSERT_TRUE(SigV4Signer::SignRequest(r, c, {"eu-west-1", "s3"}, std::chrono::system_clock::from_time_t(1440938160)));
  std::string auth;
  for (const auto& [n, v] : r.headers)
    if (n == "Authorization") auth = v;
  EXPECT_NE(auth.find("Credential=AKID/20150830/eu-west-1/s3/aws4_request"), std::string::npos);
  EXPECT_NE(auth.find("SignedHeaders=host;x-amz-content-sha256;x-amz-date;x-amz-security-token"), std::string::npos);
  // Sign is given the decoded path, with a real space, and must encode it once to "%20"; encoding
  // an already encoded path would give "%2520". Only the path line is checked, so the host and
  // payload hash can be placeholders.
  const auto signedParts = SigV4Signer::Sign("GET", "/bucket/dir/a b.json", "", {{"host", "x"}}, "h", c, {"r", "s"},
                                             "20150830T123600Z");
  EXPECT_NE(signedParts.canonicalRequest.find("\n/bucket/dir/a%20b.json\n"), std::string::npos);
}

}  // namespace
