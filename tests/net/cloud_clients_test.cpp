// The client layer against the loopback fakes: the anonymous identity, the signed object
// get, the remote-config fetch and the analytics event; and every way a server can fail.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "net/loopback_fakes.h"
#include "platform/core/main_thread_queue.h"
#include "platform/net/analytics_client.h"
#include "platform/net/cognito_client.h"
#include "platform/net/remote_config_client.h"
#include "platform/net/s3_client.h"

namespace {

using namespace engine::net;
using tarmac_test::FakeCloud;

// The main thread of a test: completions are drained here until `done`.
struct Loop {
  // Declared before http, so it is destroyed after it: the client posts its completions into this
  // queue and must not outlive it.
  engine::MainThreadQueue queue;
  HttpClient http{[this](std::function<void()> f) { queue.Post(std::move(f)); }};
  // The default limits are those of HttpLimits itself; a test may pass shorter ones.
  explicit Loop(HttpLimits limits = {}) : http([this](std::function<void()> f) { queue.Post(std::move(f)); }, limits) {}
  // Completions run inside Drain, on the calling thread, so what they set needs no lock. Gives up
  // after maxMs / 5 rounds with a 5 ms sleep in each, 4000 by default, and returns false without
  // failing the test itself; callers check the result.
  template <typename F>
  bool RunUntil(F done, int maxMs = 20000) {
    for (int i = 0; i < maxMs / 5; ++i) {
      queue.Drain();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
};

// Runs the whole chain of GetId, credentials and signed get, and waits for its end. The clients
// and the result live on this stack and the callbacks refer to them, so the wait has to happen in
// here.
S3Client::ObjectResult FetchObject(Loop& loop, FakeCloud& cloud, const std::string& poolId = FakeCloud::POOL_ID) {
  CognitoClient cognito(loop.http, cloud.Cognito());
  S3Client s3(loop.http, cloud.S3(), "eu-west-1");
  std::optional<S3Client::ObjectResult> result;
  cognito.GetCredentials(poolId, [&](CognitoClient::CredentialsResult c) {
    // Without credentials there is nothing to sign with, so the chain ends here and S3 is not
    // called; the caller sees the Cognito error unchanged.
    if (!c.ok()) {
      result = S3Client::ObjectResult{{}, c.error};
      return;
    }
    s3.GetObject(cloud.bucket, cloud.objectKey, c.credentials, [&](S3Client::ObjectResult r) { result = r; });
  });
  EXPECT_TRUE(loop.RunUntil([&] { return result.has_value(); }));
  // A timeout becomes an ordinary error text, so callers can compare r.error without checking for
  // a missing result.
  return result.value_or(S3Client::ObjectResult{{}, "no completion"});
}

TEST(CloudClients, AnonymousIdentityThenSignedGetReturnsTheObjectAndTheFakesSeeCorrectRequests) {
  FakeCloud cloud;
  cloud.Start();
  Loop loop;
  const S3Client::ObjectResult r = FetchObject(loop, cloud);
  EXPECT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.body, cloud.object);
  // Exactly one call each: nothing is repeated on the way to a successful answer.
  EXPECT_EQ(cloud.getIdCalls, 1);
  EXPECT_EQ(cloud.credentialCalls, 1);
  EXPECT_EQ(cloud.s3Calls, 1);
  EXPECT_EQ(cloud.shapeErrors, 0);
  // Prints the first recorded problem, which names the part of the signature that was wrong.
  EXPECT_EQ(cloud.signatureErrors, 0) << (cloud.problems.empty() ? "" : cloud.problems[0]);
}

// Runs different failures through one server and one client. Each must end in a single short error
// text, made of the service, the status and the error code, with an empty body.
TEST(CloudClients, FailuresEndInOneErrorThatNamesTheCauseAndNeverTheSecrets) {
  struct Case {
    const char* name;
    FakeCloud::S3Mode mode;
    std::string pool;
    const char* expected;
  };
  // The first case fails at the identity step, so its S3 mode does not matter. The others get
  // valid credentials and fail at S3; the limit in the last text is the default maxBodyBytes, 1 <<
  // 20 = 1048576.
  const std::vector<Case> cases = {
      {"unknown pool", FakeCloud::S3Mode::Object, "eu-west-1:00000000-0000-0000-0000-000000000000",
       "Cognito: HTTP 400 NotAuthorizedException"},
      {"server error", FakeCloud::S3Mode::Status500, FakeCloud::POOL_ID, "S3: HTTP 500 InternalError"},
      {"access denied", FakeCloud::S3Mode::Xml403, FakeCloud::POOL_ID, "S3: HTTP 403 AccessDenied"},
      {"huge body", FakeCloud::S3Mode::HugeBody, FakeCloud::POOL_ID, "S3: the answer is larger than 1048576 bytes"},
  };
  FakeCloud cloud;
  cloud.Start();
  Loop loop;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // May change while the server is running, because the mode is atomic and read anew for each
    // request.
    cloud.s3Mode = c.mode;
    const S3Client::ObjectResult r = FetchObject(loop, cloud, c.pool);
    EXPECT_EQ(r.error, c.expected);
    EXPECT_TRUE(r.body.empty());
    // Error texts tend to end up in logs, so no key, token, identity or pool id may show up in
    // them.
    for (const char* secret : {FakeCloud::SECRET, FakeCloud::TOKEN, FakeCloud::IDENTITY, FakeCloud::POOL_ID})
      EXPECT_EQ(r.error.find(secret), std::string::npos);
  }
}

TEST(HttpClient, SlowDripNeverAnsweringAndResetServersEndWithinTheLimits) {
  FakeCloud cloud;
  cloud.Start();
  tarmac_test::ResetServer reset;
  // Shorter limits than the game's, so the test does not wait 15 s per case.
  HttpLimits limits;
  // A limit on the whole request. A limit on silence alone would not end the slow drip, which
  // sends one byte every 200 ms.
  limits.totalTimeoutMs = 1500;
  struct Case {
    const char* name;
    std::string url;
    // A list, because a reset can reach the client at different moments and is then reported with
    // a different text.
    std::vector<std::string> expected;
  };
  // The last case is turned away because of its scheme and host, so it does not depend on a
  // network being there.
  const std::vector<Case> cases = {
      {"slow drip", cloud.Base() + "/raw/slow", {"timed out"}},
      {"never answers", cloud.Base() + "/raw/never", {"timed out"}},
      {"reset", reset.Url(), {"connection reset while receiving", "the server closed the connection without an answer"}},
      {"nobody listens", "http://127.0.0.1:1/", {"could not connect"}},
      {"plain http elsewhere", "http://example.com/", {"address refused: plain http is accepted for loopback hosts only"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HttpRequest req;
    req.url = c.url;
    const auto start = std::chrono::steady_clock::now();
    // Perform blocks and returns the response directly, so this test needs neither a Loop nor a
    // queue to drain.
    HttpResponse r = HttpClient::Perform(req, limits);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_FALSE(r.complete());
    EXPECT_NE(std::find(c.expected.begin(), c.expected.end(), r.error), c.expected.end()) << r.error;
    // Twice the total limit of 1.5 s, which leaves room for a busy machine and still catches a
    // limit that is ignored.
    EXPECT_LT(seconds, 3.0);
  }
}

TEST(HttpClient, SlowServerDoesNotHoldUpTheCallerAndDefaultsAreTheGamesLimits) {
  const HttpLimits defaults;
  EXPECT_EQ(defaults.connectTimeoutMs, 5000);
  EXPECT_EQ(defaults.totalTimeoutMs, 15000);
  // 1 << 20 is 1048576 bytes, or 1 MiB.
  EXPECT_EQ(defaults.maxBodyBytes, 1u << 20);
  FakeCloud cloud;
  cloud.configMode = FakeCloud::ConfigMode::Slow;
  // Far longer than the 0.05 s allowed for Send below, so a Send that waited for the answer could
  // not pass by luck.
  cloud.slowConfigMs = 1000;
  cloud.Start();
  Loop loop;
  bool done = false;
  const auto start = std::chrono::steady_clock::now();
  RemoteConfigClient::Settings settings;
  settings.fetchUrl = cloud.RemoteConfig();
  settings.appId = "app";
  settings.appInstanceId = "inst";
  loop.http.Send(RemoteConfigClient::FetchRequest(settings),
                 [&](HttpResponse) { done = true; });
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 0.05);
  // Holds even if the answer were already in, because completions run only when the queue is
  // drained, and that first happens in RunUntil.
  EXPECT_FALSE(done);
  EXPECT_TRUE(loop.RunUntil([&] { return done; }));
}

// Plays two runs of the game that share one cache file: the first fetches and activates, the
// second finds the server failing.
TEST(RemoteConfigClient, FetchActivateReadAndTheCacheOfTheLastActivatedValues) {
  FakeCloud cloud;
  // The entry's value is itself JSON text held in a string, and GetString must hand it back
  // unparsed.
  cloud.configEntries = {{"ConfigJSON", "{\"a\":1}"}};
  cloud.Start();
  const std::filesystem::path cache = std::filesystem::temp_directory_path() / "remote_rc_cache_test.json";
  // A file left by an earlier test run would be read in place of the default and break the first
  // check.
  std::filesystem::remove(cache);
  {
    // The scope ends the first client before the second starts, so the second can know the value
    // only from the file.
    Loop loop;
    RemoteConfigClient rc(loop.http, {cloud.RemoteConfig(), "app-id", "inst-1", "en", cache, {}});
    rc.SetDefaults({{"ConfigJSON", "default"}});
    EXPECT_EQ(rc.GetString("ConfigJSON"), "default");
    bool done = false;
    rc.Fetch([&] { done = true; });
    // Fetch returns at once. The status cannot have moved on yet, since the completion waits in
    // the queue until RunUntil drains it.
    EXPECT_EQ(rc.lastFetchStatus(), RemoteConfigClient::FetchStatus::Pending);
    ASSERT_TRUE(loop.RunUntil([&] { return done; }));
    EXPECT_EQ(rc.lastFetchStatus(), RemoteConfigClient::FetchStatus::Success);
    EXPECT_EQ(rc.GetString("ConfigJSON"), "default") << "fetched values count only once activated";
    rc.Activate();
    EXPECT_EQ(rc.GetString("ConfigJSON"), "{\"a\":1}");
    // The fake stores the body before it answers, so the body is there once the fetch has
    // completed.
    const nlohmann::json sent = nlohmann::json::parse(cloud.configBodies.at(0));
    EXPECT_EQ(sent["app_id"], "app-id");
    EXPECT_EQ(sent["app_instance_id"], "inst-1");
  }
  {
    // The next run, server down: the fetch fails, the cached activated value is read.
    cloud.configMode = FakeCloud::ConfigMode::Status500;
    Loop loop;
    RemoteConfigClient rc(loop.http, {cloud.RemoteConfig(), "app-id", "inst-1", "en", cache, {}});
    rc.SetDefaults({{"ConfigJSON", "default"}});
    bool done = false;
    rc.Fetch([&] { done = true; });
    ASSERT_TRUE(loop.RunUntil([&] { return done; }));
    EXPECT_EQ(rc.lastFetchStatus(), RemoteConfigClient::FetchStatus::Failure);
    // Activate is not called in this run. The value activated last time comes from the cache and
    // takes precedence over the default set above.
    EXPECT_EQ(rc.GetString("ConfigJSON"), "{\"a\":1}");
  }
  std::filesystem::remove(cache);
}

TEST(AnalyticsClient, EventIsAMeasurementProtocolPostWithAClientIdKeptPerInstall) {
  FakeCloud cloud;
  cloud.Start();
  const std::filesystem::path idFile = std::filesystem::temp_directory_path() / "remote_client_id_test";
  // Makes sure that the client has to create an id and does not find an old one.
  std::filesystem::remove(idFile);
  Loop loop;
  AnalyticsClient a(loop.http, cloud.Analytics(), idFile);
  EXPECT_EQ(a.clientId().size(), 32u);
  // A second call with the same file must return the stored id; a new one each time would make
  // every start look like a new install.
  EXPECT_EQ(AnalyticsClient::LoadOrCreateClientId(idFile), a.clientId());
  bool done = false;
  // done stays false when the answer is an error, so a refused event shows up as a failed
  // RunUntil.
  a.LogEvent("remote_config_status", {{"status", "Success"}}, [&](HttpResponse r) { done = r.ok(); });
  ASSERT_TRUE(loop.RunUntil([&] { return done; }));
  // Parsed only after the answer has come: the fake stores the body before it sends its 204.
  const nlohmann::json body = nlohmann::json::parse(cloud.eventBodies.at(0));
  EXPECT_EQ(body["client_id"], a.clientId());
  EXPECT_EQ(body["events"][0]["name"], "remote_config_status");
  EXPECT_EQ(body["events"][0]["params"]["status"], "Success");
  std::filesystem::remove(idFile);
}

}  // namespace
